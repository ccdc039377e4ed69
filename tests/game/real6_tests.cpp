// Real6 against images worked out from the format: exponent byte with bias
// 129, 39 stored bits under an implicit 1, rounding half away from zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "game/real6.h"
#include "tests/game/real6_reference.h"

namespace {

// The Real6 image of n / d (n, d > 0), computed directly from the format:
// 41 bits of the exact quotient, the last one deciding the rounding.
Real6 Image(uint64_t n, uint64_t d) {
  int k = 0;
  auto bits = [&](int shift) {
    unsigned __int128 num = static_cast<unsigned __int128>(n);
    return static_cast<unsigned __int128>(shift >= 0 ? (num << shift) / d : (num >> -shift) / d);
  };
  while (bits(k) >= (static_cast<unsigned __int128>(1) << 41)) --k;
  while (bits(k) < (static_cast<unsigned __int128>(1) << 40)) ++k;
  uint64_t s = static_cast<uint64_t>(bits(k));
  uint64_t kept = (s >> 1) + (s & 1);
  int exponent = 169 - k;
  if (kept >> 40) kept >>= 1, ++exponent;
  Real6 r{};
  r.bytes[0] = static_cast<uint8_t>(exponent);
  for (int i = 0; i < 5; ++i) r.bytes[1 + i] = static_cast<uint8_t>(kept >> (8 * i));
  r.bytes[5] &= 0x7F;
  return r;
}

Real6 Integer(uint64_t v) { return v == 0 ? Real6Zero : Image(v, 1); }

std::string Hex(const Real6& r) {
  char text[20];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X", r.bytes[0], r.bytes[1], r.bytes[2],
                r.bytes[3], r.bytes[4], r.bytes[5]);
  return text;
}

TEST(Real6, ConstantsHaveTheirImages) {
  EXPECT_EQ(Hex(Real6One), "81 00 00 00 00 00");
  EXPECT_EQ(Hex(Real6Zero), "00 00 00 00 00 00");
  EXPECT_EQ(Hex(Real6Sentinel), "88 00 00 00 00 7F");
  EXPECT_EQ(Hex(Integer(1)), Hex(Real6One));
  EXPECT_EQ(Hex(Integer(255)), Hex(Real6Sentinel));
  EXPECT_EQ(Hex(Integer(3)), "82 00 00 00 00 40");
}

TEST(Real6, SumsOfWholeNumbersAreExact) {
  Real6 sum = Real6Zero;
  for (uint64_t v = 1; v <= 2000; ++v) {
    sum = Real6Add(sum, Real6One);
    ASSERT_EQ(Hex(sum), Hex(Integer(v))) << v;
  }
  EXPECT_EQ(Hex(Real6Add(Integer(2209), Integer(1201))), Hex(Integer(3410)));
}

TEST(Real6, WholeNumbersConvertExactly) {
  for (uint32_t v : {0u, 1u, 2u, 3u, 255u, 2209u, 798237u, 0x12345678u, 0x80000000u, 0xFFFFFFFFu})
    EXPECT_EQ(Hex(Real6FromWhole(v)), Hex(Integer(v))) << v;
}

TEST(Real6, SumsRoundAndCarryOutOfTheSignificand) {
  const uint64_t top = (uint64_t{1} << 40) - 1;  // 40 bits, all set
  EXPECT_EQ(Hex(Integer(top)), "A8 FF FF FF FF 7F");
  EXPECT_EQ(Hex(Real6Add(Integer(top), Real6One)), "A9 00 00 00 00 00");  // carry: exponent + 1
  // 2^40 + 1 needs 41 bits: the dropped half rounds up to 2^40 + 2.
  EXPECT_EQ(Hex(Real6Add(Integer(uint64_t{1} << 40), Real6One)), Hex(Image((uint64_t{1} << 40) + 2, 1)));
  EXPECT_EQ(Hex(Real6Add(Integer(uint64_t{1} << 40), Real6One)), "A9 01 00 00 00 00");
}

TEST(Real6, QuotientsRoundHalfAwayFromZero) {
  EXPECT_EQ(Hex(Real6Divide(Real6One, Integer(3))), "7F AB AA AA AA 2A");
  EXPECT_EQ(Hex(Real6Divide(Integer(2), Integer(3))), "80 AB AA AA AA 2A");
  EXPECT_EQ(Hex(Real6Divide(Integer(3), Integer(3))), Hex(Real6One));
  EXPECT_EQ(Hex(Real6Divide(Real6Zero, Integer(7))), Hex(Real6Zero));
  const std::pair<uint64_t, uint64_t> shares[] = {{1104, 2209}, {600, 1201}, {326, 653}, {17, 31},
                                                  {52, 105},    {1, 7},      {5, 3},     {999999, 1000}};
  for (auto [n, d] : shares)
    EXPECT_EQ(Hex(Real6Divide(Integer(n), Integer(d))), Hex(Image(n, d))) << n << "/" << d;
}

TEST(Real6, ComparisonFollowsTheValues) {
  EXPECT_GT(Real6Compare(Real6Divide(Integer(2), Integer(3)), Real6Divide(Real6One, Integer(3))), 0);
  EXPECT_LT(Real6Compare(Real6Divide(Integer(600), Integer(1201)), Real6Divide(Integer(1104), Integer(2209))),
            0);
  EXPECT_EQ(Real6Compare(Real6Divide(Integer(2), Integer(4)), Real6Divide(Integer(3), Integer(6))), 0);
  EXPECT_LT(Real6Compare(Real6Zero, Real6One), 0);
  EXPECT_GT(Real6Compare(Real6One, Real6Zero), 0);
  EXPECT_EQ(Real6Compare(Real6Zero, Real6Zero), 0);
}

// Opposite signs whose exponents lie 63 or 64 apart: the smaller one's
// shifted significand is at most the last bit of 64, and the sum rounds
// back to the larger one.
TEST(Real6, OppositeSignsFarApartRoundToTheLarger) {
  const Real6 minusOne = {{0x81, 0, 0, 0, 0, 0x80}};
  const struct {
    Real6 a, b, sum;
  } cases[] = {
      {Real6One, {{0x81 - 64, 0, 0, 0, 0, 0x80}}, Real6One},  // 1 - 2^-64
      {{{0x81 - 64, 0, 0, 0, 0, 0x80}}, Real6One, Real6One},
      {Real6One, {{0x81 - 63, 0, 0, 0, 0, 0x80}}, Real6One},  // 1 - 2^-63
      {minusOne, {{0x81 - 64, 0, 0, 0, 0, 0x00}}, minusOne},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(Real6Add(c.a, c.b)), Hex(c.sum)) << Hex(c.a) << " + " << Hex(c.b);
}

// A zero is its exponent byte: whatever its other bytes hold, it equals
// every other zero.
TEST(Real6, ZerosWithStrayBytesAreEqual) {
  const Real6 strayZero = {{0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}};
  EXPECT_TRUE(Real6Equal(strayZero, Real6Zero));
  EXPECT_TRUE(Real6Equal(Real6Zero, strayZero));
  EXPECT_EQ(Real6Compare(strayZero, Real6Zero), 0);
  EXPECT_FALSE(Real6Equal(strayZero, Real6One));
}

// Operands that reach every branch of a sum: exponents near the ends of
// their range and near each other (the shifts around 40 decide whether the
// smaller one still rounds), significands of all ones (rounding carries out)
// and all zeros, zeros with stray bytes, both signs.
class Operands {
 public:
  explicit Operands(uint32_t seed) : random_(seed) {}

  Real6 Next(const Real6* partner) {
    Real6 r;
    for (uint8_t& b : r.bytes) b = Byte();
    switch (Below(6)) {
      case 0:
        std::fill(r.bytes + 1, r.bytes + 6, 0xFF);
        break;
      case 1:
        std::fill(r.bytes + 1, r.bytes + 6, 0x00);
        break;
      case 2:
        r.bytes[1] = static_cast<uint8_t>(0xFF - Below(3));
        break;
      default:
        break;
    }
    r.bytes[5] = static_cast<uint8_t>((r.bytes[5] & 0x7F) | (Below(2) << 7));
    const uint8_t edges[] = {0, 1, 2, 128, 129, 130, 253, 254, 255};
    if (partner != nullptr && Below(4) != 0) {
      int shift = Below(3) == 0 ? 36 + Below(8) : Below(50);
      r.bytes[0] = static_cast<uint8_t>(std::clamp(partner->bytes[0] + (Below(2) ? shift : -shift), 0, 255));
    } else {
      r.bytes[0] = Below(3) == 0 ? edges[Below(sizeof edges)] : Byte();
    }
    return r;
  }

 private:
  int Below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  uint8_t Byte() { return static_cast<uint8_t>(random_()); }
  std::mt19937 random_;
};

TEST(Real6, SumsMatchTheExactReferenceBitForBit) {
  Operands operands(20261222);
  for (uint32_t i = 0; i < 6000000; ++i) {
    Real6 a = operands.Next(nullptr);
    Real6 b = operands.Next(&a);
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
      Real6 sum = Real6Add(x, y), expected = real6_reference::Add(x, y);
      if (std::memcmp(sum.bytes, expected.bytes, 6) != 0)
        FAIL() << Hex(x) << " + " << Hex(y) << " = " << Hex(sum) << ", not " << Hex(expected);
    }
  }
}

TEST(Real6, QuotientsMatchTheExactReferenceBitForBit) {
  Operands operands(20270103);
  for (uint32_t i = 0; i < 400000; ++i) {
    Real6 x = operands.Next(nullptr);
    Real6 y = operands.Next(&x);
    if (y.bytes[0] == 0) continue;  // no division by zero
    Real6 quotient = Real6Divide(x, y), expected = real6_reference::Divide(x, y);
    if (std::memcmp(quotient.bytes, expected.bytes, 6) != 0)
      FAIL() << Hex(x) << " / " << Hex(y) << " = " << Hex(quotient) << ", not " << Hex(expected);
  }
}

}  // namespace
