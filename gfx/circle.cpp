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

void Circle(int32_t cx, int32_t cy, int32_t r, Color colour) {
  if (r < 0) r = -r;
  int32_t i = CeilSqrt(r * r);
  for (int32_t j = 0; j <= r; ++j) {
    int32_t next = CeilSqrt(r * r - j * j);
    do {
      PutPixel(cx + i, cy + j, colour);
      PutPixel(cx - i, cy + j, colour);
      PutPixel(cx - i, cy - j, colour);
      PutPixel(cx + i, cy - j, colour);
      --i;
    } while (i >= next);
    i = next;
  }
}
