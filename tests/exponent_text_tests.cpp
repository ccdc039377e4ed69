// The exponent form of ringdemo's failure line.
#include <gtest/gtest.h>

#include "demos/exponent_text.h"

namespace {
TEST(ExponentText, WritesSeventeenCharactersWithTenDecimals) {
  const std::pair<double, const char*> cases[] = {
      {3, " 3.0000000000E+00"},   {2, " 2.0000000000E+00"},     {0, " 0.0000000000E+00"},
      {255, " 2.5500000000E+02"}, {-1.5, "-1.5000000000E+00"},  {0.001, " 1.0000000000E-03"},
      {9.99999999999, " 1.0000000000E+01"}, {123456.789, " 1.2345678900E+05"},
  };
  for (auto [value, text] : cases) {
    ShortString s = ExponentText(value);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.bytes), s.length), text) << value;
  }
}
}  // namespace
