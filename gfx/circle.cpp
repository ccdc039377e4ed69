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
// Row y of the circle: the column offsets from inner to outer on both
// sides of cx, left to right.
void PlotRow(int32_t cx, int32_t y, int32_t inner, int32_t outer, Color colour) {
  for (int32_t i = outer; i >= inner; --i) PutPixel(cx - i, y, colour);
  for (int32_t i = inner; i <= outer; ++i) PutPixel(cx + i, y, colour);
}
}  // namespace

// Row offset j (above or below the centre) holds the column offsets from
// the root of row j - 1 (r for row 0) down to its own root,
// CeilSqrt(r * r - j * j). The rows are drawn from the top of the screen
// down and each from left to right, the frame's own order: each page of
// the frame the circle touches is loaded once. Rows off the screen are
// skipped.
void Circle(int32_t cx, int32_t cy, int32_t r, Color colour) {
  if (r < 0) r = -r;
  const int32_t square = r * r;
  int32_t y = cy - r < 0 ? 0 : cy - r;
  const int32_t last = cy + r > ScreenHeight - 1 ? ScreenHeight - 1 : cy + r;
  if (y > last) return;
  // Above the centre, going down: j falls, and a row's outer offset is
  // the root of the row below it.
  if (y < cy) {
    int32_t j = cy - y;
    int32_t inner = CeilSqrt(square - j * j);
    for (; y < cy && y <= last; ++y, --j) {
      int32_t outer = CeilSqrt(square - (j - 1) * (j - 1));
      PlotRow(cx, y, inner, outer, colour);
      inner = outer;
    }
  }
  if (y > last) return;
  // From the centre's row down: j rises, and a row's outer offset is the
  // root of the row above it.
  int32_t j = y - cy;
  int32_t outer = j == 0 ? r : CeilSqrt(square - (j - 1) * (j - 1));
  for (; y <= last; ++y, ++j) {
    int32_t inner = CeilSqrt(square - j * j);
    PlotRow(cx, y, inner, outer, colour);
    outer = inner;
  }
}
