// Screens compared pixel for pixel.
#include "tests/support/screen_compare.h"

#include <string>

// Compares two screens row by row, counting the pixels that differ and noting the first, so index
// 1283 is reported as 3,2. Vectors of any other size fail before a pixel is read.
testing::AssertionResult SameScreen(const std::vector<uint16_t>& actual,
                                    const std::vector<uint16_t>& expected) {
  if (actual.size() != 640 * 480 || expected.size() != 640 * 480)
    return testing::AssertionFailure() << "not two 640 x 480 screens";
  int wrong = 0;
  std::string first;
  for (size_t i = 0; i < actual.size(); ++i)
    if (actual[i] != expected[i] && wrong++ == 0)
      first = std::to_string(i % 640) + "," + std::to_string(i / 640);
  if (wrong == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << wrong << " pixels differ, the first at " << first;
}
