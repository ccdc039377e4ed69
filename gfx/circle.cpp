// Circle: for each row offset, the columns from the previous row's offset
// down to the rounded-up square root, mirrored into the four quadrants.
#include "gfx/circle.h"

#include "gfx/integer_root.h"

// The truncated root rounded up: the d that counting up from 0 until
// d * d >= value would reach, in at most 16 steps.
int32_t CeilSqrt(int32_t value) {
  if (value <= 0) return 0;
  uint32_t rest;
  uint32_t root = TruncatedRoot(static_cast<uint32_t>(value), rest);
  return static_cast<int32_t>(rest == 0 ? root : root + 1);
}

namespace {
// The root of row offset j, CeilSqrt(r * r - j * j), the smallest d with
// d * d + j * j >= r * r, from row to row: the next row's root is found
// from this one's a column at a time, r steps for all the rows of a half
// where a root of its own takes up to 16. Each step adds to the excess,
// root * root + j * j - r * r, what the step changes of it (an odd
// number), instead of multiplying again; the excess of a row's root is
// under 2 * root + 1, so it needs no more than 32 bits.
struct RowRoot {
  int32_t j, root;
  int32_t excess;  // root * root + j * j - r * r, >= 0 at the row's root
  RowRoot(int32_t r, int32_t row) : j(row), root(CeilSqrt(r * r - row * row)) {
    excess = static_cast<int32_t>(static_cast<uint32_t>(root * root) + static_cast<uint32_t>(j * j) -
                                  static_cast<uint32_t>(r * r));
  }
  // Row j - 1, whose root is no smaller.
  void Up() {
    --j;
    excess -= 2 * j + 1;
    while (excess < 0) excess += 2 * root++ + 1;
  }
  // Row j + 1, whose root is no larger.
  void Down() {
    ++j;
    excess += 2 * j - 1;
    while (root > 0 && excess >= 2 * root - 1) excess -= 2 * root-- - 1;
  }
};

// Columns first to last of row y, left to right, those off the screen
// skipped: the loop steps the column itself and knows it on the screen,
// so that each point costs PutPixel's page test and store.
inline void PlotRun(int32_t first, int32_t last, int32_t y, Color colour) {
  if (first < 0) first = 0;
  if (last > ScreenWidth - 1) last = ScreenWidth - 1;
  for (int32_t x = first; x <= last; ++x) PutPixel(x, y, colour);
}

// Row y of the circle: the column offsets from inner to outer on both
// sides of cx, left to right.
inline void PlotRow(int32_t cx, int32_t y, int32_t inner, int32_t outer, Color colour) {
  PlotRun(cx - outer, cx - inner, y, colour);
  PlotRun(cx + inner, cx + outer, y, colour);
}
}  // namespace

// Row offset j (above or below the centre) holds the column offsets from
// the root of row j - 1 (r for row 0) down to its own root,
// CeilSqrt(r * r - j * j). The rows are drawn from the top of the screen
// down and each from left to right, the frame's own order: each page of
// the frame the circle touches is loaded once. Rows and columns off the
// screen are skipped. Flattened: PutPixel and the rows inline, also where
// the compiler would make them calls (the DOS build compiles most code for
// size), so that a row's offset is made once and each pixel costs its own
// tests only.
__attribute__((flatten)) void Circle(int32_t cx, int32_t cy, int32_t r, Color colour) {
  if (r < 0) r = -r;
  int32_t y = cy - r < 0 ? 0 : cy - r;
  const int32_t last = cy + r > ScreenHeight - 1 ? ScreenHeight - 1 : cy + r;
  if (y > last) return;
  // Above the centre, going down: j falls, from a row's root out to the
  // root of the row below it.
  if (y < cy) {
    RowRoot roots(r, cy - y);
    for (; y < cy && y <= last; ++y) {
      int32_t inner = roots.root;
      roots.Up();
      PlotRow(cx, y, inner, roots.root, colour);
    }
    if (y > last) return;
  }
  // From the centre's row down: j rises, from a row's root out to the root
  // of the row above it.
  int32_t j = y - cy;
  RowRoot roots(r, j);
  int32_t outer = j == 0 ? r : CeilSqrt(r * r - (j - 1) * (j - 1));
  for (;;) {
    PlotRow(cx, y, roots.root, outer, colour);
    if (++y > last) return;
    outer = roots.root;
    roots.Down();
  }
}
