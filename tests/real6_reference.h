// The earlier Real6 sum, formed wholly in 64 bits, kept as the reference
// that the faster one must match bit for bit (freestanding: the DOS test
// program compares them too).
#pragma once
#include <stdint.h>

#include "game/real6.h"

namespace real6_reference {

struct Unpacked {
  bool negative;
  int16_t exponent;
  uint64_t significand;  // 40 bits with the leading 1 at bit 39
};

constexpr uint64_t Hidden40 = uint64_t{1} << 39;
constexpr uint64_t Top64 = uint64_t{1} << 63;

inline Unpacked Unpack(const Real6& r) {
  uint64_t image = 0;
  __builtin_memcpy(&image, r.bytes, 6);
  return {(image >> 47) != 0, static_cast<int16_t>(image & 0xFF), Hidden40 | ((image >> 8) & (Hidden40 - 1))};
}

inline Real6 Round(bool negative, int16_t exponent, uint64_t significand64) {
  uint64_t kept = significand64 >> 24;
  if ((significand64 >> 23) & 1) ++kept;
  if (kept >> 40) {
    kept >>= 1;
    ++exponent;
  }
  if (exponent <= 0) return Real6Zero;
  if (exponent > 255) exponent = 255;
  uint64_t image = static_cast<uint64_t>(exponent) | ((kept & (Hidden40 - 1)) << 8) |
                   (negative ? uint64_t{1} << 47 : 0);
  Real6 r;
  __builtin_memcpy(r.bytes, &image, 6);
  return r;
}

inline bool LargerMagnitude(const Unpacked& a, const Unpacked& b) {
  return a.exponent != b.exponent ? a.exponent > b.exponent : a.significand > b.significand;
}

inline Real6 Add(const Real6& a, const Real6& b) {
  if (b.bytes[0] == 0) return a;
  if (a.bytes[0] == 0) return b;
  Unpacked big = Unpack(a), small = Unpack(b);
  bool sameSign = big.negative == small.negative;
  if (sameSign ? small.exponent > big.exponent : LargerMagnitude(small, big)) {
    Unpacked t = big;
    big = small;
    small = t;
  }
  uint64_t x = big.significand << 24;
  int16_t shift = static_cast<int16_t>(big.exponent - small.exponent);
  uint64_t y = shift >= 64 ? 0 : (small.significand << 24) >> shift;
  int16_t exponent = big.exponent;
  if (sameSign) {
    uint64_t sum = x + y;
    if (sum < x) {
      sum = (sum >> 1) | Top64;
      ++exponent;
    }
    return Round(big.negative, exponent, sum);
  }
  uint64_t difference = x - y;
  if (difference == 0) return Real6Zero;
  while ((difference & Top64) == 0) {
    difference <<= 1;
    --exponent;
  }
  return Round(big.negative, exponent, difference);
}

}  // namespace real6_reference
