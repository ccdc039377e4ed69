// The truncated square root of the sum: exact for every sum, where a
// floating-point root would need a coprocessor.
#include "demos/ring_radius.h"

#include "gfx/integer_root.h"

int32_t RingRadius(uint64_t a, uint64_t b) {
  uint64_t rest;
  return static_cast<int32_t>(TruncatedRoot(a + b, rest));
}
