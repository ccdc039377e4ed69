// Circle: for each row offset, the columns from the previous row's offset
// down to the rounded-up square root, mirrored into the four quadrants.
#include "gfx/circle.h"

int32_t CeilSqrt(int32_t value) {
  int32_t d = 0;
  while (static_cast<int64_t>(d) * d < value) ++d;  // 64-bit: no overflow near 2^31
  return d;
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
