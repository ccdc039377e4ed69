// PCX pictures: one XMS move per decoded pixel into the picture's block,
// one move per visible row into the frame.
#include "gfx/pcx.h"

#include "gfx/frame.h"
#include "gfx/library_state.h"
#include "gfx/pcx_header.h"
#include "pc/pc.h"
#include "pc/runtime.h"

namespace {
constexpr uint16_t PaletteBytes = 768;
LIBRARY_STATE Color pixelColor;  // the conventional-memory source of each pixel's move

// Stores decoded palette indices as colours, row by row. Rows that carry
// pad bytes (bytes per line above the width) drop them; pixels past the
// picture's end are dropped, so no move ever leaves the block. Every
// pixel's move goes through MoveRecord, whose fields but the offset in the
// block are the same for the whole picture: they and the record's address
// are set once.
struct PixelSink {
  const Color* colours;  // the palette, packed
  uint16_t width;
  uint16_t stride;  // decoded bytes per row
  uint32_t pixels;  // Width x Height
  uint32_t recordAddress = 0;
  uint32_t stored = 0;  // pixels in the block so far (p - 1)
  uint16_t column = 0;  // position of the next decoded byte in its row
  void Start(XmsHandle handle) {
    MoveRecord.Length = 2;
    MoveRecord.SourceHandle = 0;
    MoveRecord.SourceOffset = RealAddressOf(pixelColor);
    MoveRecord.DestHandle = handle;
    recordAddress = RealAddressOf(MoveRecord);
  }
  // Inline: called for every decoded byte.
  __attribute__((always_inline)) void Store(uint8_t index) {
    bool isPixel = column < width;
    if (++column == stride) column = 0;
    if (!isPixel) return;
    if (stored < pixels) {
      pixelColor = colours[index];
      MoveRecord.DestOffset = stored * 2;
      XmsMoveRecordAt(recordAddress);
    }
    ++stored;
  }
  bool Done() const { return stored >= pixels; }
};

uint8_t Closed(DosFile& file, uint8_t code) {
  FileClose(file);
  return code;
}
// The size of a picture's block: its colours, rounded up to whole KB.
uint32_t BlockKb(const ImageRecord& image) {
  uint32_t pixels = static_cast<uint32_t>(image.Width) * image.Height;
  return static_cast<uint32_t>((static_cast<uint64_t>(pixels) * 2) >> 10) + 1;
}
}  // namespace

uint8_t LoadPcx(const ShortString& name, ImageRecord& image) {
  DosFile file;
  if (!FileOpen(file, name)) return 1;
  image.Name = name;
  PcxHeader header;
  FileRead(file, header.bytes, 128);
  // A picture of several planes (24-bit PCX) is no palette picture.
  if (!header.Is(10, 5, 1, 8) || header.Planes() > 1) return Closed(file, 2);
  image.BitsPerPixel = header.bytes[3];
  image.Width = header.Width();
  image.Height = header.Height();
  if (XmsDetect() != 0) return Closed(file, 5);
  uint16_t totalKb, largestKb;
  XmsQueryFree(totalKb, largestKb);
  uint32_t pixels = static_cast<uint32_t>(image.Width) * image.Height;
  uint32_t neededKb = BlockKb(image);
  if (largestKb < neededKb) return Closed(file, 3);
  image.Handle = XmsAlloc(static_cast<uint16_t>(neededKb));
  if (XmsError != 0) {  // e.g. no free handle left: as short of memory
    image.Handle = 0;
    return Closed(file, 3);
  }
  uint32_t fileSize = FileSize(file);
  FileSeek(file, fileSize - 769);  // a file under 769 bytes: run-time error 100
  uint8_t marker;
  FileRead(file, &marker, 1);
  if (marker != 12) {
    FreeImage(image);
    return Closed(file, 4);
  }
  uint8_t palette[PaletteBytes];
  FileRead(file, palette, PaletteBytes);
  Color colours[256];
  for (uint16_t i = 0; i < 256; ++i) colours[i] = Rgb(palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]);
  FileSeek(file, 128);
  uint16_t bytesPerLine = header.BytesPerLine();
  PixelSink sink{colours, image.Width, bytesPerLine > image.Width ? bytesPerLine : image.Width, pixels};
  sink.Start(image.Handle);
  PcxByteReader read{file, fileSize - 128};
  DecodePcxRuns(read, sink);
  return Closed(file, 0);
}

ShortString PcxRefusal(uint8_t code, const ShortString& name, const ImageRecord& image) {
  if (code == 5) return XmsMissingReason;
  ShortString line = code == 3 ? "XMS: " : "PCX: ";
  line.Append(name);
  switch (code) {
    case 1:
      return line.Append(" cannot be opened as a file");
    case 2:
      return line.Append(" is not a 256-colour PCX picture");
    case 3:
      return line.Append(" needs ")
          .AppendDecimal(BlockKb(image))
          .Append(" KB in one block, more than is free");
    default:
      return line.Append(" ends without its palette");
  }
}

void DrawImage(int16_t x, int16_t y, ImageRecord image) {
  const int32_t w = image.Width, h = image.Height;
  if (w == 0 || h == 0 || image.Handle == 0 || x > 639 || y > 479) return;
  FlushWindow();
  int32_t fx = x, sx = 0, fy = y, sy = 0;
  if (x < 0) fx = 0, sx = -x;
  if (y < 0) fy = 0, sy = -y;
  int32_t cw = w - sx;
  if (fx + cw > 640) cw = 640 - fx;
  if (cw < 0) return;
  for (; fy < 480 && sy < h; ++fy, ++sy)
    XmsMoveBytes(static_cast<uint32_t>(cw * 2), image.Handle, static_cast<uint32_t>((sy * w + sx) * 2),
                 FrameHandle, static_cast<uint32_t>((fy * 640 + fx) * 2));
  ReloadWindow();
}

void FreeImage(ImageRecord& image) {
  XmsFree(image.Handle);
  image.Name = ShortString();
  image.Width = 0;
  image.Height = 0;
  image.BitsPerPixel = 0;
}
