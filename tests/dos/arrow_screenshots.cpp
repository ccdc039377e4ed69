// Where the arrow rests on a screenshot, and whether one taken in motion
// holds only the frame and one arrow.
#include "tests/dos/arrow_screenshots.h"

#include <algorithm>

namespace arrow_screenshots {

namespace {
// --- the arrow ---

struct ArrowPixel {
  int dx, dy;
  uint16_t color;
};

// The arrow's pixels relative to its tip, from the screen model.
const std::vector<ArrowPixel>& ArrowShape() {
  static const std::vector<ArrowPixel> shape = [] {
    constexpr uint16_t Unset = 0x1234;
    reference::Screen s;
    s.Fill(0, 0, Width - 1, Height - 1, Unset);
    reference::Arrow(s, 0, 0);
    std::vector<ArrowPixel> pixels;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (s.At(x, y) != Unset) pixels.push_back({x, y, s.At(x, y)});
    return pixels;
  }();
  return shape;
}
constexpr int ArrowWidth = 16, ArrowHeight = 16;

// Whether the whole arrow (as far as it is on the screen, and with some of
// its white inside there) is at (x, y).
bool ArrowAt(const Pixels& s, int x, int y) {
  bool inside = false;
  for (const ArrowPixel& p : ArrowShape()) {
    int px = x + p.dx, py = y + p.dy;
    if (px >= Width || py >= Height) continue;
    if (s[py * Width + px] != p.color) return false;
    inside = inside || p.color == 0xFFFF;
  }
  return inside;
}
}  // namespace

std::vector<std::pair<int, int>> WholeArrows(const Pixels& s) {
  std::vector<std::pair<int, int>> found;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (ArrowAt(s, x, y)) found.push_back({x, y});
  return found;
}

bool LocateRest(const Pixels& s, const std::function<reference::Screen(int, int)>& frameFor, int& x, int& y) {
  for (auto [ax, ay] : WholeArrows(s))
    if (frameFor(ax, ay).pixels == s) {
      x = ax, y = ay;
      return true;
    }
  return false;
}

namespace {
// --- a screenshot in motion, over a frame that does not change ---

// A frame that DOSBox shows is drawn in parts, top to bottom, while the
// program runs, as a real raster is: a part drawn while the handler redraws
// the arrow shows the arrow torn at a row, or within a row. So the screen is
// read as horizontal bands, each the frame with at most one arrow over it,
// split by rows whose left and right parts show two such states.
struct Band {
  int top = 0, bottom = 0;
  std::vector<std::pair<int, int>> placements;  // arrows that explain every row of the band
};

constexpr std::pair<int, int> NoArrow{-100, -100};

// Row y of the frame with the arrow at `at` over it.
void ComposeRow(const Pixels& frame, int y, std::pair<int, int> at, uint16_t* row) {
  std::copy(frame.begin() + y * Width, frame.begin() + (y + 1) * Width, row);
  for (const ArrowPixel& p : ArrowShape())
    if (at.second + p.dy == y && at.first + p.dx < Width) row[at.first + p.dx] = p.color;
}

bool RowMatches(const Pixels& s, const Pixels& frame, int y, std::pair<int, int> at) {
  uint16_t row[Width];
  ComposeRow(frame, y, at, row);
  return std::equal(row, row + Width, s.begin() + y * Width);
}

// The arrows that could show in row y: from the first to the last pixel
// that differs from the frame.
std::vector<std::pair<int, int>> NearArrows(int y, int first, int last) {
  std::vector<std::pair<int, int>> near;
  for (int ay = std::max(0, y - ArrowHeight + 1); ay <= y; ++ay)
    for (int ax = std::max(0, first - ArrowWidth + 1); ax <= last; ++ax) near.push_back({ax, ay});
  return near;
}

// A row that the arrow's redraw was crossing when DOSBox drew it: its left
// part as one state (the frame, or the frame with an arrow), the rest as
// another.
bool SplitRowMatches(const Pixels& s, const Pixels& frame, int y, int first, int last) {
  std::vector<std::pair<int, int>> states = NearArrows(y, first, last);
  states.push_back(NoArrow);
  const uint16_t* shown = &s[y * Width];
  int prefix = 0, suffix = 0;
  for (auto at : states) {
    uint16_t row[Width];
    ComposeRow(frame, y, at, row);
    int p = 0, q = 0;
    while (p < Width && row[p] == shown[p]) ++p;
    while (q < Width && row[Width - 1 - q] == shown[Width - 1 - q]) ++q;
    prefix = std::max(prefix, p), suffix = std::max(suffix, q);
  }
  return prefix + suffix >= Width;
}

// The arrows that explain row y, which differs from the frame in columns
// first to last.
std::vector<std::pair<int, int>> RowPlacements(const Pixels& s, const Pixels& frame, int y, int first,
                                               int last) {
  std::vector<std::pair<int, int>> found;
  if (last - first >= ArrowWidth) return found;
  for (auto at : NearArrows(y, first, last))
    if (RowMatches(s, frame, y, at)) found.push_back(at);
  return found;
}

// Whether the arrow at p shows all its rows that are on the screen within the band.
bool WholeIn(const Band& band, std::pair<int, int> p) {
  return p.second >= band.top && std::min(p.second + ArrowHeight - 1, Height - 1) <= band.bottom;
}
}  // namespace

std::string MotionFault(const Pixels& s, const Pixels& frame, int& pieces) {
  std::vector<Band> bands;
  int splits = 0;
  bool open = false;
  Band band;
  auto close = [&] {
    if (open) bands.push_back(band);
    open = false;
  };
  for (int y = 0; y < Height; ++y) {
    bool clean = std::equal(s.begin() + y * Width, s.begin() + (y + 1) * Width, frame.begin() + y * Width);
    if (clean) {
      if (!open) continue;
      std::vector<std::pair<int, int>> still;
      for (auto p : band.placements)
        if (RowMatches(s, frame, y, p)) still.push_back(p);
      if (still.empty()) {
        close();
        continue;
      }
      band.placements = still, band.bottom = y;
      continue;
    }
    int first = Width, last = -1;
    for (int x = 0; x < Width; ++x)
      if (s[y * Width + x] != frame[y * Width + x]) first = std::min(first, x), last = x;
    std::vector<std::pair<int, int>> here = RowPlacements(s, frame, y, first, last);
    if (here.empty()) {
      if (!SplitRowMatches(s, frame, y, first, last))
        return "row " + std::to_string(y) + " holds pixels that neither the frame nor an arrow put there";
      close();  // the redraw was here: the rows below show another state
      ++splits;
      continue;
    }
    if (open) {
      std::vector<std::pair<int, int>> both;
      for (auto p : band.placements)
        if (std::find(here.begin(), here.end(), p) != here.end()) both.push_back(p);
      if (!both.empty()) {
        band.placements = both, band.bottom = y;
        continue;
      }
      close();
    }
    band = Band{y, y, here};
    open = true;
  }
  close();
  pieces = static_cast<int>(bands.size()) + splits;
  if (bands.size() > 6)
    return std::to_string(bands.size()) + " pieces of arrows: more than a frame drawn in parts shows";
  int whole = 0;
  for (const Band& b : bands)
    whole += std::all_of(b.placements.begin(), b.placements.end(), [&](auto p) { return WholeIn(b, p); });
  if (whole > 1) return "two whole arrows";
  return "";
}

}  // namespace arrow_screenshots
