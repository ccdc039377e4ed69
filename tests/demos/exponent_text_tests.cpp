// The exponent form of ringdemo's failure line.
#include <gtest/gtest.h>

#include "demos/exponent_text.h"

namespace {
TEST(ExponentText, WritesSeventeenCharactersWithTenDecimals) {
  const std::pair<int32_t, const char*> cases[] = {
      {3, " 3.0000000000E+00"},
      {2, " 2.0000000000E+00"},
      {0, " 0.0000000000E+00"},
      {255, " 2.5500000000E+02"},
      {-15, "-1.5000000000E+01"},
      {1000, " 1.0000000000E+03"},
      {123456789, " 1.2345678900E+08"},
      {2147483647, " 2.1474836470E+09"},
      {-2147483647 - 1, "-2.1474836480E+09"},
  };
  for (auto [value, text] : cases) {
    ShortString s = ExponentText(value);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.bytes), s.length), text) << value;
  }
}
}  // namespace
