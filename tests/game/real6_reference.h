// Real6 sums and quotients worked out from the format alone, with exact
// integers and none of the game's arithmetic: each operand is its 40-bit
// significand times a power of two, a sum is formed exactly (the smaller
// operand keeping only the bits that reach into the larger one's 64-bit
// significand, where a sum is formed), a quotient to 41 exact bits, and the
// result keeps its top 40 bits, one unit added when the first dropped bit
// is 1. Freestanding: the DOS test program compares its sums too.
#pragma once
#include <stdint.h>

#include "game/real6.h"

namespace real6_reference {

namespace exact {

// A whole number of 320 bits, least significant word first: a significand
// moved by the widest gap of exponents (255) and a carry fit.
constexpr int Words = 10;
struct Whole {
  uint32_t word[Words];
};

inline Whole Of(uint64_t value) {
  Whole w{};
  w.word[0] = static_cast<uint32_t>(value);
  w.word[1] = static_cast<uint32_t>(value >> 32);
  return w;
}

inline bool Bit(const Whole& w, int at) { return at >= 0 && ((w.word[at / 32] >> (at % 32)) & 1) != 0; }

inline void SetBit(Whole& w, int at) { w.word[at / 32] |= uint32_t{1} << (at % 32); }

// The place of the leading 1, or -1 for zero.
inline int Top(const Whole& w) {
  for (int i = Words - 1; i >= 0; --i)
    if (w.word[i] != 0) return i * 32 + 31 - __builtin_clz(w.word[i]);
  return -1;
}

inline Whole Shifted(const Whole& w, int places) {  // times 2^places (places >= 0)
  Whole out{};
  int words = places / 32, bits = places % 32;
  for (int i = Words - 1; i >= words; --i) {
    uint32_t high = w.word[i - words] << bits;
    uint32_t low = bits != 0 && i - words - 1 >= 0 ? w.word[i - words - 1] >> (32 - bits) : 0;
    out.word[i] = high | low;
  }
  return out;
}

// w with its bits below place `from` cleared.
inline Whole From(const Whole& w, int from) {
  Whole out = w;
  for (int i = 0; i < Words && from > 0; ++i, from -= 32)
    out.word[i] &= from >= 32 ? 0 : ~((uint32_t{1} << from) - 1);
  return out;
}

inline bool Below(const Whole& a, const Whole& b) {
  for (int i = Words - 1; i >= 0; --i)
    if (a.word[i] != b.word[i]) return a.word[i] < b.word[i];
  return false;
}

inline Whole Plus(const Whole& a, const Whole& b) {
  Whole out{};
  uint32_t carry = 0;
  for (int i = 0; i < Words; ++i) {
    uint32_t s = a.word[i] + carry;
    carry = s < carry;
    out.word[i] = s + b.word[i];
    carry += out.word[i] < s;
  }
  return out;
}

inline Whole Minus(const Whole& a, const Whole& b) {  // a >= b
  Whole out{};
  uint32_t borrow = 0;
  for (int i = 0; i < Words; ++i) {
    uint32_t d = a.word[i] - b.word[i];
    uint32_t nextBorrow = a.word[i] < b.word[i] || d < borrow;
    out.word[i] = d - borrow;
    borrow = nextBorrow;
  }
  return out;
}

// An operand: (-1)^negative x significand x 2^scale.
struct Value {
  bool negative;
  uint64_t significand;  // 40 bits, the leading 1 at bit 39
  int scale;
};

inline Value Of(const Real6& r) {
  uint64_t stored = 0;
  for (int i = 5; i >= 1; --i) stored = (stored << 8) | r.bytes[i];
  Value v;
  v.negative = (r.bytes[5] & 0x80) != 0;
  v.significand = (uint64_t{1} << 39) | (stored & ((uint64_t{1} << 39) - 1));
  v.scale = r.bytes[0] - 129 - 39;
  return v;
}

// (-1)^negative x m x 2^scale as a Real6: the top 40 bits of m, one unit
// more when the first dropped bit is 1, a carry out of them raising the
// exponent. Past the range the exponent stays 255, below it the value is 0.
inline Real6 Rounded(bool negative, const Whole& m, int scale) {
  int top = Top(m);
  if (top < 0) return Real6Zero;
  uint64_t kept = 0;
  for (int at = top; at > top - 40; --at) kept = (kept << 1) | (Bit(m, at) ? 1 : 0);
  if (Bit(m, top - 40)) ++kept;
  int exponent = top + scale + 129;
  if (kept == uint64_t{1} << 40) {
    kept >>= 1;
    ++exponent;
  }
  if (exponent <= 0) return Real6Zero;
  if (exponent > 255) exponent = 255;
  Real6 r;
  r.bytes[0] = static_cast<uint8_t>(exponent);
  for (int i = 1; i <= 5; ++i) r.bytes[i] = static_cast<uint8_t>(kept >> (8 * (i - 1)));
  r.bytes[5] = static_cast<uint8_t>((r.bytes[5] & 0x7F) | (negative ? 0x80 : 0));
  return r;
}

}  // namespace exact

// a + b. A zero operand (exponent byte 0) leaves the other as it is.
inline Real6 Add(const Real6& a, const Real6& b) {
  using namespace exact;
  if (b.bytes[0] == 0) return a;
  if (a.bytes[0] == 0) return b;
  Value big = Of(a), small = Of(b);
  if (small.scale > big.scale) {
    Value t = big;
    big = small;
    small = t;
  }
  int gap = big.scale - small.scale;
  Whole x = Shifted(exact::Of(big.significand), gap);
  // The larger one's 64-bit significand ends 24 places below its 40 bits.
  Whole y = From(exact::Of(small.significand), gap - 24);
  if (big.negative == small.negative) return Rounded(big.negative, Plus(x, y), small.scale);
  if (Below(x, y)) return Rounded(small.negative, Minus(y, x), small.scale);
  return Rounded(big.negative, Minus(x, y), small.scale);
}

// x / y, both non-zero or x zero: 41 exact bits of the quotient decide.
inline Real6 Divide(const Real6& x, const Real6& y) {
  using namespace exact;
  if (x.bytes[0] == 0 || y.bytes[0] == 0) return Real6Zero;
  Value n = Of(x), d = Of(y);
  // floor(n x 2^41 / d) by long division: 41 or 42 bits, as n / d lies
  // between 1/2 and 2, so the first dropped bit is exact too.
  Whole remainder = Shifted(exact::Of(n.significand), 41), quotient{};
  for (int at = 41; at >= 0; --at) {
    Whole part = Shifted(exact::Of(d.significand), at);
    if (!Below(remainder, part)) {
      remainder = Minus(remainder, part);
      SetBit(quotient, at);
    }
  }
  return Rounded(n.negative != d.negative, quotient, n.scale - d.scale - 41);
}

}  // namespace real6_reference
