// Small PCX files made in the tests: headers, run-length data, palettes.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

// A 128-byte header; bytesPerLine 0 means the width.
Bytes PcxHeader(uint16_t width, uint16_t height, uint8_t bits, uint8_t planes = 1, uint16_t bytesPerLine = 0);
// Each value as one data byte; values of 192 and more as runs of one.
Bytes Literal(const Bytes& values);
// A run of count (1..63, or 0 for 256) copies of value.
Bytes RunOf(uint8_t count, uint8_t value);
Bytes Concat(std::initializer_list<Bytes> parts);
// The palette marker 12 and 768 palette bytes: entry i = Palette(i).
Bytes PaletteTail();
struct Rgb8 {
  uint8_t r, g, b;
};
Rgb8 Palette(uint8_t index);
// 5:6:5 value of an 8-bit colour, as the screen shows it.
uint16_t Pack565(Rgb8 c);
// A whole 256-colour picture whose pixel (x, y) has palette index Index(x, y).
uint8_t Index(uint32_t x, uint32_t y);
Bytes Picture(uint16_t width, uint16_t height);
// Registers bytes as a file the program can open by name.
void GiveFile(const std::string& name, const Bytes& bytes);
