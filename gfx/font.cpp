// Font loading from 1-bit PCX strips and text drawing through PutPixel.
#include "gfx/font.h"

#include "gfx/pcx_header.h"
#include "pc/runtime.h"

namespace {
// Stores row bytes glyph after glyph; the glyph counter wraps from 255 to 0,
// so the surplus of a last run lands in glyph 0 again.
struct GlyphSink {
  FontRecord& font;
  uint16_t needed;
  uint8_t glyph = 0;
  uint16_t row = 0;
  uint32_t stored = 0;
  void Store(uint8_t fileByte) {
    font.GlyphRows[glyph * 16 + row] = ReverseBits(fileByte);
    ++stored;
    if (++row == font.GlyphHeight) {
      row = 0;
      ++glyph;
    }
  }
  bool Done() const { return stored >= needed; }
};
}  // namespace

uint8_t ReverseBits(uint8_t value) {
  uint8_t result = 0;
  for (uint8_t k = 0; k < 8; ++k)
    if (value & (1 << k)) result = static_cast<uint8_t>(result | (0x80 >> k));
  return result;
}

uint8_t LoadFont(const ShortString& name, FontRecord& font) {
  DosFile file;
  if (!FileOpen(file, name)) return 1;
  PcxHeader header;
  FileRead(file, header.bytes, 128);
  if (!header.Is(10, 5, 1, 1)) {
    FileClose(file);
    return 2;
  }
  uint16_t width = header.Width(), height = header.Height();
  if (width == 0 || width > 8 || height < 256 || height > 4096 || height % 256 != 0) {
    FileClose(file);
    return 3;
  }
  font.GlyphWidth = width;
  font.GlyphHeight = static_cast<uint16_t>(height / 256);
  PcxByteReader read{file, FileSize(file) - 128};
  GlyphSink sink{font, height};
  DecodePcxRuns(read, sink);
  FileClose(file);
  return 0;
}

void DrawText(int16_t x, int16_t y, const ShortString& text, FontRecord font, Color colour) {
  const int32_t w = font.GlyphWidth, h = font.GlyphHeight;
  for (int32_t n = 1; n <= text.length; ++n) {
    uint8_t glyph = text.bytes[n - 1];
    for (int32_t j = 0; j < h; ++j) {
      uint8_t rowBits = font.GlyphRows[glyph * 16 + j];
      for (int32_t k = 0; k < w; ++k)
        if ((rowBits & (1 << k)) == 0) PutPixel(x + n * w + k, y + j, colour);
    }
  }
}
