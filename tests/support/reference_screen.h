// An independent model of what the game's screens must show: its own PCX
// decoder, glyph renderer and compositor, written from the file formats,
// sharing no code with the library. Program tests compare snapshots to it.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

namespace reference {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint16_t> pixels;  // 5:6:5
};
struct Font {
  int width = 0, height = 0;
  std::vector<uint8_t> lines;  // scan line g * height + r, top bit leftmost, 0 = ink
};

Picture LoadPicture(const std::string& path);
Font LoadFont(const std::string& path);
// 5:6:5 from channel levels (0..31, 0..63, 0..31).
uint16_t Levels565(int r, int g, int b);
// 5:6:5 from 8-bit channels: the top bits of each.
uint16_t Pack(int r, int g, int b);
// UTF-8 text with Czech letters to the Windows-1250 bytes the game draws.
std::string Cp1250(const std::string& utf8);

struct Screen {
  std::vector<uint16_t> pixels = std::vector<uint16_t>(640 * 480, 0);
  void Set(int x, int y, uint16_t c) {
    if (x >= 0 && y >= 0 && x < 640 && y < 480) pixels[y * 640 + x] = c;
  }
  uint16_t At(int x, int y) const { return pixels[y * 640 + x]; }
  void Blit(const Picture& p, int x, int y);
  void Fill(int x1, int y1, int x2, int y2, uint16_t c);
  // Glyphs from x + width on, as the game places its texts.
  void Text(int x, int y, const std::string& bytes, const Font& f, uint16_t c);
};

}  // namespace reference

namespace reference {
// The mouse pointer drawn with its tip at (x, y): the arrow of black outline
// and white fill, transparent elsewhere, cut at the screen's edges.
void Arrow(Screen& s, int x, int y);
// The circle's pixels around (cx, cy): in row offset j the column offsets
// from ceil(sqrt(r*r - j*j)) up to that of row j - 1 (r for j = 0).
void Ring(Screen& s, int cx, int cy, int r, uint16_t c);
}  // namespace reference
