// The earlier Real6 sum of two values of one sign, formed wholly in 64 bits,
// kept as the reference that the faster sums must match bit for bit
// (freestanding: the DOS test program compares them too). Sums of opposite
// signs, unpacking and rounding are the game's own, unchanged.
#pragma once
#include <stdint.h>

#include "game/real6.h"

namespace real6_reference {

inline Real6 Add(const Real6& a, const Real6& b) {
  using namespace real6_detail;
  if (b.bytes[0] == 0) return a;
  if (a.bytes[0] == 0) return b;
  Unpacked big = Unpack(a), small = Unpack(b);
  if (big.negative != small.negative) return DifferenceOfSigns(a, b);
  if (small.exponent > big.exponent) {
    Unpacked t = big;
    big = small;
    small = t;
  }
  uint64_t x = big.significand << 24;
  int16_t shift = static_cast<int16_t>(big.exponent - small.exponent);
  uint64_t y = shift >= 64 ? 0 : (small.significand << 24) >> shift;
  int16_t exponent = big.exponent;
  uint64_t sum = x + y;
  if (sum < x) {
    sum = (sum >> 1) | Top64;
    ++exponent;
  }
  return Round(big.negative, exponent, sum);
}

}  // namespace real6_reference
