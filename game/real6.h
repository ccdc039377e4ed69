// Real6: the six-byte floating type of the move evaluation. Byte 0 is the
// exponent (bias 129, 0 means zero), bytes 1..5 the 39 stored bits of the
// significand, least significant first, under an implicit leading 1; the
// top bit of byte 5 is the sign. Sums and quotients are formed with a
// 64-bit significand and rounded to 40 bits, a dropped half away from zero.
#pragma once
#include <stdint.h>

struct Real6 {
  uint8_t bytes[6];
};

constexpr Real6 Real6Zero = {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
constexpr Real6 Real6One = {{0x81, 0x00, 0x00, 0x00, 0x00, 0x00}};
constexpr Real6 Real6Sentinel = {{0x88, 0x00, 0x00, 0x00, 0x00, 0x7F}};  // 255

// The arithmetic, bit for bit, with integer operations only (no 64-bit
// division: the real-mode build has none, so quotients are long division).
// Inline, because the evaluation's walk makes millions of sums.
namespace real6_detail {
constexpr uint64_t Hidden40 = uint64_t{1} << 39;
constexpr uint64_t Top64 = uint64_t{1} << 63;

struct Unpacked {
  bool negative;
  int16_t exponent;      // 0: the value is zero
  uint64_t significand;  // 40 bits with the leading 1 at bit 39
};

// The six bytes as one little-endian number: exponent in bits 0..7, the
// stored bits in 8..46, the sign in bit 47 (both builds are little-endian).
inline uint64_t Image(const Real6& r) {
  uint64_t image = 0;
  __builtin_memcpy(&image, r.bytes, 6);
  return image;
}

// Bytes 2..5, the significand's bits 8..38 and the sign in bit 31, read and
// written as a word. A host's compiler copies the six bytes as bytes 0..3
// and 4..5, and there a load across two stores waits for both to finish,
// so on the host the word is read and written in those two pieces. A 386
// has no such wait and would only pay for the shifts.
#ifdef PC_REAL_MODE
__attribute__((always_inline)) inline uint32_t HighWord(const Real6& r) {
  uint32_t word;
  __builtin_memcpy(&word, r.bytes + 2, 4);
  return word;
}

__attribute__((always_inline)) inline Real6 Pack(uint8_t exponent, uint8_t low, uint32_t highWord) {
  Real6 r;
  r.bytes[0] = exponent;
  r.bytes[1] = low;
  __builtin_memcpy(r.bytes + 2, &highWord, 4);
  return r;
}
#else
__attribute__((always_inline)) inline uint32_t HighWord(const Real6& r) {
  uint32_t head;
  uint16_t tail;
  __builtin_memcpy(&head, r.bytes, 4);
  __builtin_memcpy(&tail, r.bytes + 4, 2);
  return (head >> 16) | (static_cast<uint32_t>(tail) << 16);
}

__attribute__((always_inline)) inline Real6 Pack(uint8_t exponent, uint8_t low, uint32_t highWord) {
  uint32_t head = exponent | (static_cast<uint32_t>(low) << 8) | (highWord << 16);
  uint16_t tail = static_cast<uint16_t>(highWord >> 16);
  Real6 r;
  __builtin_memcpy(r.bytes, &head, 4);
  __builtin_memcpy(r.bytes + 4, &tail, 2);
  return r;
}
#endif

// The significand with its leading 1 at bit 63 (bits 0..23 clear).
__attribute__((always_inline)) inline uint64_t Frame(const Real6& r) {
  uint32_t low = static_cast<uint32_t>(r.bytes[1]) << 24;
  return (static_cast<uint64_t>(HighWord(r) | 0x80000000u) << 32) | low;
}

inline Unpacked Unpack(const Real6& r) {
  uint64_t image = Image(r);
  Unpacked u;
  u.exponent = static_cast<int16_t>(image & 0xFF);
  u.negative = (image >> 47) != 0;
  u.significand = Hidden40 | ((image >> 8) & (Hidden40 - 1));
  return u;
}

// Rounds a significand with its leading 1 at bit 63 to 40 bits and packs it.
inline Real6 Round(bool negative, int16_t exponent, uint64_t significand64) {
  uint64_t kept = significand64 >> 24;
  if ((significand64 >> 23) & 1) ++kept;  // first dropped bit 1: away from zero
  if (kept >> 40) {                       // the carry ran out of the significand
    kept >>= 1;
    ++exponent;
  }
  if (exponent <= 0) return Real6Zero;
  if (exponent > 255) exponent = 255;
  uint64_t image =
      static_cast<uint64_t>(exponent) | ((kept & (Hidden40 - 1)) << 8) | (negative ? uint64_t{1} << 47 : 0);
  Real6 r;
  __builtin_memcpy(r.bytes, &image, 6);
  return r;
}

// Magnitude order of two non-zero values.
inline bool LargerMagnitude(const Unpacked& a, const Unpacked& b) {
  return a.exponent != b.exponent ? a.exponent > b.exponent : a.significand > b.significand;
}

// A sum of two non-zero values of one sign and one exponent, the walk's
// commonest: it always carries one exponent step up. The stored words add
// as they are, since their signs and leading 1s (bit 31) cancel out.
__attribute__((always_inline)) inline Real6 SumOfEqualExponents(const Real6& a, const Real6& b) {
  uint32_t lowSum = static_cast<uint32_t>(a.bytes[1]) + b.bytes[1];  // 9 bits
  uint32_t highSum = HighWord(a) + HighWord(b) + (lowSum >> 8);
  uint8_t low = static_cast<uint8_t>((highSum << 7) | ((lowSum & 0xFF) >> 1));
  uint32_t high = (highSum >> 1) | 0x80000000u;
  uint8_t exponent = a.bytes[0];
  if (exponent != 255) ++exponent;
  if ((lowSum & 1) != 0 && ++low == 0 && ++high == 0) {  // rounded up out of the significand
    high = 0x80000000u;
    if (exponent != 255) ++exponent;
  }
  return Pack(exponent, low, high & (HighWord(a) | 0x7FFFFFFFu));
}

// A sum of two non-zero values of one sign. The significands stand in 64
// bits with the leading 1 at bit 63, built from the 32-bit word and the
// byte they are stored as (a pair of registers in 16-bit code on a 386).
// Only bits from the first dropped one (bit 23) up decide the rounded sum,
// and the bigger operand has none below them to carry.
__attribute__((always_inline)) inline Real6 SumOfOneSign(const Real6& a, const Real6& b) {
  const Real6& big = a.bytes[0] >= b.bytes[0] ? a : b;
  const Real6& small = a.bytes[0] >= b.bytes[0] ? b : a;
  uint8_t shift = static_cast<uint8_t>(big.bytes[0] - small.bytes[0]);
  if (shift > 40) return big;  // the smaller one falls below the rounding bit
  int16_t exponent = big.bytes[0];
  uint64_t sum;
  if (__builtin_add_overflow(Frame(big), Frame(small) >> shift, &sum)) {  // one more exponent step
    sum = (sum >> 1) | Top64;
    ++exponent;
  }
  uint32_t high = static_cast<uint32_t>(sum >> 32), low = static_cast<uint32_t>(sum);
  if ((low & 0x00800000u) != 0) {  // the first dropped bit is 1: away from zero
    low += 0x01000000u;
    if (low < 0x01000000u && ++high == 0) {  // rounded up out of the significand
      high = 0x80000000u;
      ++exponent;
    }
  }
  if (exponent > 255) exponent = 255;
  // The leading 1 at bit 31 of high gives way to the sign.
  return Pack(static_cast<uint8_t>(exponent), static_cast<uint8_t>(low >> 24),
              high & (HighWord(big) | 0x7FFFFFFFu));
}

// A sum of two non-zero values of opposite signs, formed in 64 bits: the
// borrow from the smaller operand's low bits reaches the kept ones.
inline Real6 DifferenceOfSigns(const Real6& a, const Real6& b) {
  Unpacked big = Unpack(a), small = Unpack(b);
  if (LargerMagnitude(small, big)) {
    Unpacked t = big;
    big = small;
    small = t;
  }
  uint64_t x = big.significand << 24;
  int16_t shift = static_cast<int16_t>(big.exponent - small.exponent);
  uint64_t y = shift >= 64 ? 0 : (small.significand << 24) >> shift;
  int16_t exponent = big.exponent;
  uint64_t difference = x - y;
  if (difference == 0) return Real6Zero;
  while ((difference & Top64) == 0) {
    difference <<= 1;
    --exponent;
  }
  return Round(big.negative, exponent, difference);
}
}  // namespace real6_detail

__attribute__((always_inline)) inline Real6 Real6Add(const Real6& a, const Real6& b) {
  using namespace real6_detail;
  if (b.bytes[0] == 0) return a;
  if (a.bytes[0] == 0) return b;
  if (((a.bytes[5] ^ b.bytes[5]) & 0x80) != 0) return DifferenceOfSigns(a, b);
  if (a.bytes[0] == b.bytes[0]) return SumOfEqualExponents(a, b);
  return SumOfOneSign(a, b);
}

// y must not be 0.
inline Real6 Real6Divide(const Real6& x, const Real6& y) {
  using namespace real6_detail;
  if (x.bytes[0] == 0 || y.bytes[0] == 0) return Real6Zero;
  Unpacked n = Unpack(x), d = Unpack(y);
  int16_t exponent = static_cast<int16_t>(n.exponent - d.exponent + 129);
  uint64_t remainder = n.significand;
  if (remainder < d.significand) {  // quotient below 1: start one bit lower
    remainder <<= 1;
    --exponent;
  }
  uint64_t quotient = 0;
  for (uint8_t bit = 0; bit < 64; ++bit) {
    quotient <<= 1;
    if (remainder >= d.significand) {
      remainder -= d.significand;
      quotient |= 1;
    }
    remainder <<= 1;
  }
  return Round(n.negative != d.negative, exponent, quotient);
}

// -1, 0 or 1 as a is below, equal to or above b.
inline int8_t Real6Compare(const Real6& a, const Real6& b) {
  using namespace real6_detail;
  Unpacked ua = Unpack(a), ub = Unpack(b);
  bool aZero = ua.exponent == 0, bZero = ub.exponent == 0;
  if (aZero && bZero) return 0;
  // Signs first; zero sits between the negatives and the positives.
  int8_t aSide = aZero ? 0 : ua.negative ? -1 : 1;
  int8_t bSide = bZero ? 0 : ub.negative ? -1 : 1;
  if (aSide != bSide) return aSide < bSide ? -1 : 1;
  if (ua.exponent == ub.exponent && ua.significand == ub.significand) return 0;
  bool aLarger = LargerMagnitude(ua, ub);
  return static_cast<int8_t>((aLarger == (aSide > 0)) ? 1 : -1);
}

// Equality of stored values (all zeros are one value); the exponents first,
// as they mostly differ.
inline bool Real6Equal(const Real6& a, const Real6& b) {
  using namespace real6_detail;
  if (a.bytes[0] != b.bytes[0]) return false;
  return a.bytes[0] == 0 || (a.bytes[1] == b.bytes[1] && HighWord(a) == HighWord(b));
}

// A whole number, exactly (every one below 2^40 is held exactly).
inline Real6 Real6FromWhole(uint32_t n) {
  if (n == 0) return Real6Zero;
  uint8_t top = static_cast<uint8_t>(31 - __builtin_clz(n));  // the leading 1's bit
  uint64_t stored = (static_cast<uint64_t>(n) << (39 - top)) & (real6_detail::Hidden40 - 1);
  uint64_t image = static_cast<uint64_t>(129 + top) | (stored << 8);
  Real6 r;
  __builtin_memcpy(r.bytes, &image, 6);
  return r;
}

// A position's counts in Real6: its leaves and the computer's wins.
struct Real6Counts {
  Real6 total, wins;
};

// The operations the evaluation's walk needs, for Real6.
struct Real6Arithmetic {
  typedef Real6Counts Counts;
  typedef Real6 Share;
  static constexpr bool LeavesInPlace = false;
  static constexpr bool ChildrenInPlace = false;
  static Counts NoCounts() { return {Real6Zero, Real6Zero}; }
  static Counts LeafCounts(bool win) { return {Real6One, win ? Real6One : Real6Zero}; }
  __attribute__((always_inline)) static Counts Add(const Counts& a, const Counts& b) {
    return {Real6Add(a.total, b.total), Real6Add(a.wins, b.wins)};
  }
  static Share ShareOf(const Counts& c) { return Real6Divide(c.wins, c.total); }
  static bool Greater(const Share& a, const Share& b) { return Real6Compare(a, b) > 0; }
  static void Invoked() {}
};
