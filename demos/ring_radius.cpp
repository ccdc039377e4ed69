// The truncated square root digit by binary digit: exact for every sum,
// where a floating-point root would need a coprocessor.
#include "demos/ring_radius.h"

int32_t RingRadius(uint64_t a, uint64_t b) {
  uint64_t rest = a + b, root = 0;
  uint64_t bit = uint64_t{1} << 62;
  while (bit > rest) bit >>= 2;
  for (; bit != 0; bit >>= 2) {
    if (rest >= root + bit) {
      rest -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
  }
  return static_cast<int32_t>(root);
}
