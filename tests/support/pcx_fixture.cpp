// Small PCX files made in the tests.
#include "tests/support/pcx_fixture.h"

#include "pc/emu/machine/machine.h"
#include "tests/support/reference_screen.h"

Bytes PcxHeader(uint16_t width, uint16_t height, uint8_t bits, uint8_t planes, uint16_t bytesPerLine) {
  Bytes h(128, 0);
  h[0] = 10, h[1] = 5, h[2] = 1, h[3] = bits;
  uint16_t xmax = static_cast<uint16_t>(width - 1), ymax = static_cast<uint16_t>(height - 1);
  h[8] = static_cast<uint8_t>(xmax), h[9] = static_cast<uint8_t>(xmax >> 8);
  h[10] = static_cast<uint8_t>(ymax), h[11] = static_cast<uint8_t>(ymax >> 8);
  h[65] = planes;
  uint16_t bpl = bytesPerLine ? bytesPerLine : width;
  h[66] = static_cast<uint8_t>(bpl), h[67] = static_cast<uint8_t>(bpl >> 8);
  return h;
}

Bytes Literal(const Bytes& values) {
  Bytes out;
  for (uint8_t v : values) {
    if (v >= 192) out.push_back(0xC1);
    out.push_back(v);
  }
  return out;
}

Bytes RunOf(uint8_t count, uint8_t value) { return {static_cast<uint8_t>(0xC0 | count), value}; }

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Rgb8 Palette(uint8_t i) { return {i, static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 37) & 0xFF)}; }

Bytes PaletteTail() {
  Bytes out{12};
  for (int i = 0; i < 256; ++i) {
    Rgb8 c = Palette(static_cast<uint8_t>(i));
    out.insert(out.end(), {c.r, c.g, c.b});
  }
  return out;
}

uint16_t Pack565(Rgb8 c) { return reference::Pack(c.r, c.g, c.b); }

uint8_t Index(uint32_t x, uint32_t y) { return static_cast<uint8_t>(x * 7 + y * 13); }

Bytes Picture(uint16_t width, uint16_t height) {
  Bytes data;
  for (uint32_t y = 0; y < height; ++y) {
    Bytes row;
    for (uint32_t x = 0; x < width; ++x) row.push_back(Index(x, y));
    Bytes coded = Literal(row);
    data.insert(data.end(), coded.begin(), coded.end());
  }
  return Concat({PcxHeader(width, height, 8), data, PaletteTail()});
}

void GiveFile(const std::string& name, const Bytes& bytes) {
  emu::CurrentMachine()->dos().GiveFile(name, bytes);
}
