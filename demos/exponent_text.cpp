// Exponent form: sign or blank, one digit, a point, ten decimals, "E", the
// exponent's sign and two digits; right-aligned in 17 characters.
#include "demos/exponent_text.h"

ShortString ExponentText(int32_t value) {
  // A 32-bit magnitude has at most ten digits, so the eleven shown are exact.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  uint8_t digits[10];
  uint8_t count = 0;
  do {
    digits[count++] = static_cast<uint8_t>(magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  ShortString text;
  text.AppendChar(value < 0 ? '-' : ' ');
  for (uint8_t i = 0; i < 11; ++i) {
    text.AppendChar(static_cast<uint8_t>('0' + (i < count ? digits[count - 1 - i] : 0)));
    if (i == 0) text.AppendChar('.');
  }
  uint8_t exponent = static_cast<uint8_t>(count - 1);
  text.Append("E+")
      .AppendChar(static_cast<uint8_t>('0' + exponent / 10))
      .AppendChar(static_cast<uint8_t>('0' + exponent % 10));
  return text;
}
