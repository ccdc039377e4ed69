// The independent screen model: PCX and font decoding, compositing.
#include "tests/support/reference_screen.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace reference {
namespace {
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
// Two bytes, low byte first: 0x7F, 0x02 gives 639.
int Word(const std::vector<uint8_t>& f, int at) { return f[at] | (f[at + 1] << 8); }

// All decoded bytes of a run-length stream from byte 128 on, up to count.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& f, size_t count) {
  std::vector<uint8_t> out;
  size_t i = 128;
  // The last run may go past count, so the result can be longer than asked for. If the data end
  // too early, at() throws instead of reading beyond the file.
  while (out.size() < count) {
    uint8_t b = f.at(i++);
    int n = 1;
    if ((b & 0xC0) == 0xC0) {
      // The low six bits are the run's length: 0xC3, 7 gives three sevens, while 0xC0, 7 gives 256
      // of them.
      n = (b & 0x3F) == 0 ? 256 : (b & 0x3F);
      b = f.at(i++);
    }
    out.insert(out.end(), static_cast<size_t>(n), b);
  }
  return out;
}
}  // namespace

uint16_t Levels565(int r, int g, int b) { return static_cast<uint16_t>((r << 11) | (g << 5) | b); }

// Pack(255, 128, 8) has the levels 31, 32 and 1 and gives 0xFC01.
uint16_t Pack(int r, int g, int b) { return Levels565(r >> 3, g >> 2, b >> 3); }

Picture LoadPicture(const std::string& path) {
  std::vector<uint8_t> f = ReadFile(path);
  Picture p;
  // The header stores the first and last column, both included, hence the + 1: 0 to 639 is 640
  // wide.
  p.width = Word(f, 8) - Word(f, 4) + 1;
  p.height = Word(f, 10) - Word(f, 6) + 1;
  // Rows can be stored longer than the picture is wide. Decoding keeps the padding, and the index
  // below steps by stride to pass over it.
  int stride = std::max(Word(f, 66), p.width);
  std::vector<uint8_t> indices = Decode(f, static_cast<size_t>(stride) * p.height);
  // The palette is found from the end of the file, since the length of the coded data is not known
  // beforehand.
  const uint8_t* palette = &f[f.size() - 768];
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* c = palette + 3 * indices[static_cast<size_t>(y) * stride + x];
      p.pixels.push_back(Pack(c[0], c[1], c[2]));
    }
  return p;
}

Font LoadFont(const std::string& path) {
  std::vector<uint8_t> f = ReadFile(path);
  Font font;
  font.width = Word(f, 8) - Word(f, 4) + 1;
  int lines = Word(f, 10) - Word(f, 6) + 1;
  // The 256 glyphs stand one below another, so a picture of 4096 lines holds glyphs 16 lines high.
  font.height = lines / 256;
  font.lines = Decode(f, static_cast<size_t>(lines));
  return font;
}

std::string Cp1250(const std::string& utf8) {
  static const std::map<std::string, char> letters = {
      {"á", '\xE1'}, {"č", '\xE8'}, {"ď", '\xEF'}, {"é", '\xE9'}, {"ě", '\xEC'}, {"í", '\xED'},
      {"ň", '\xF2'}, {"ó", '\xF3'}, {"ř", '\xF8'}, {"š", '\x9A'}, {"ť", '\x9D'}, {"ú", '\xFA'},
      {"ů", '\xF9'}, {"ý", '\xFD'}, {"ž", '\x9E'}, {"Ě", '\xCC'}, {"Č", '\xC8'}, {"Ř", '\xD8'}};
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    if (static_cast<uint8_t>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    // The letters in the table take two bytes each in UTF-8. A character that is not there makes
    // at() throw, so it cannot slip into an expected screen unnoticed.
    std::string letter = utf8.substr(i, 2);
    out += letters.at(letter);
    i += 2;
  }
  return out;
}

void Screen::Blit(const Picture& p, int x, int y) {
  for (int py = 0; py < p.height; ++py)
    for (int px = 0; px < p.width; ++px)
      Set(x + px, y + py, p.pixels[static_cast<size_t>(py) * p.width + px]);
}

// Both corners belong to the area, so y1 equal to y2 draws a line one pixel high.
void Screen::Fill(int x1, int y1, int x2, int y2, uint16_t c) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Set(x, y, c);
}

void Screen::Text(int x, int y, const std::string& bytes, const Font& f, uint16_t c) {
  for (size_t n = 0; n < bytes.size(); ++n) {
    // Without the cast, letters above 127 could turn into negative glyph numbers where char is
    // signed.
    int glyph = static_cast<uint8_t>(bytes[n]);
    for (int r = 0; r < f.height; ++r) {
      uint8_t line = f.lines[static_cast<size_t>(glyph) * f.height + r];
      for (int k = 0; k < f.width; ++k)
        if ((line & (0x80 >> k)) == 0) Set(x + static_cast<int>(n + 1) * f.width + k, y + r, c);
    }
  }
}

}  // namespace reference

namespace reference {
void Arrow(Screen& s, int x, int y) {
  static const char* const rows[16] = {
      "K...............", "KK..............", "KWK.............", "KWWK............",
      "KWWWK...........", "KWWWWK..........", "KWWWWWK.........", "KWWWWWWK........",
      "KWWWWWWWK.......", "KWWWWWKKKK......", "KWKKWWK.........", "KK..KWK.........",
      "....KWWK........", ".....KWK........", ".....KWWK.......", "......KKK.......",
  };
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c)
      if (rows[r][c] != '.') s.Set(x + c, y + r, rows[r][c] == 'W' ? 0xFFFF : 0x0000);
}

void Ring(Screen& s, int cx, int cy, int r, uint16_t c) {
  r = r < 0 ? -r : r;
  // The smallest whole number whose square is at least v: 24 gives 5, and 25 gives 5 too. The two
  // loops put right any rounding of the floating-point root.
  auto up = [](long v) {
    long d = static_cast<long>(std::sqrt(static_cast<double>(v < 0 ? 0 : v)));
    while (d * d < v) ++d;
    while (d > 0 && (d - 1) * (d - 1) >= v) --d;
    return d;
  };
  long previous = r;
  for (long j = 0; j <= r; ++j) {
    // For r = 5, row 3 covers columns 4 to 5, row 4 covers 3 to 4 and row 5 covers 0 to 3. Each
    // row starts at the column where the next one ends, which keeps the outline closed.
    long low = up(static_cast<long>(r) * r - j * j);
    for (long i = low; i <= previous; ++i)
      for (int sx : {1, -1})
        for (int sy : {1, -1}) s.Set(cx + sx * static_cast<int>(i), cy + sy * static_cast<int>(j), c);
    previous = low;
  }
}
}  // namespace reference
