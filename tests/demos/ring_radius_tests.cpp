// ringdemo's integer radius against the floating-point definition: the
// square root of dx² + dy², truncated toward zero.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "demos/ring_radius.h"

namespace {
int64_t FloatRadius(uint64_t sum) {
  return static_cast<int64_t>(std::trunc(std::sqrt(static_cast<double>(sum))));
}

uint64_t Square(int64_t d) { return static_cast<uint64_t>(d * d); }

TEST(RingRadius, EqualsTheTruncatedRootAtEveryPointerPositionOnTheScreen) {
  int mismatches = 0;
  for (int64_t x = 0; x < 640; ++x)
    for (int64_t y = 0; y < 480; ++y) {
      uint64_t a = Square(x - 319), b = Square(y - 239);
      if (RingRadius(a, b) != FloatRadius(a + b) && ++mismatches <= 5) ADD_FAILURE() << x << "," << y;
    }
  EXPECT_EQ(mismatches, 0);
}

// PointerX and PointerY are read as unsigned 16-bit numbers, so the sum
// reaches 65216² + 65296²; the root changes only at the squares, and both
// sides of each square are checked up to there.
TEST(RingRadius, EqualsTheTruncatedRootOnBothSidesOfEverySquareUpToTheLargestSum) {
  const uint64_t largest = Square(65535 - 319) + Square(65535 - 239);
  int mismatches = 0;
  for (uint64_t k = 1; k * k <= largest + 2 * k + 1; ++k)
    for (uint64_t sum : {k * k - 1, k * k, k * k + 1}) {
      if (sum > largest) continue;
      if (RingRadius(sum, 0) != FloatRadius(sum) && ++mismatches <= 5) ADD_FAILURE() << sum;
      if (RingRadius(0, sum) != FloatRadius(sum) && ++mismatches <= 5) ADD_FAILURE() << sum;
    }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(RingRadius(Square(65216), Square(65296)), FloatRadius(largest));
  EXPECT_EQ(RingRadius(Square(-319), Square(-239)), 398);  // the pointer at (0, 0)
}
}  // namespace
