// The integer square root digit by binary digit, for a 386 without a
// coprocessor: shifts, additions and comparisons, one step per two bits.
#pragma once
#include <stdint.h>

// The root of value truncated; rest is value minus its square.
template <class Unsigned>
Unsigned TruncatedRoot(Unsigned value, Unsigned& rest) {
  Unsigned root = 0, bit = Unsigned{1} << (sizeof(Unsigned) * 8 - 2);
  rest = value;
  while (bit > rest) bit >>= 2;
  for (; bit != 0; bit >>= 2) {
    if (rest >= root + bit) {
      rest -= root + bit;
      root = static_cast<Unsigned>((root >> 1) + bit);
    } else {
      root >>= 1;
    }
  }
  return root;
}
