// Exponent form: sign or blank, one digit, a point, ten decimals, "E", the
// exponent's sign and at least two digits; right-aligned in 17 characters.
#include "demos/exponent_text.h"

#include <stdint.h>

ShortString ExponentText(double value) {
  ShortString text;
  bool negative = value < 0;
  double magnitude = negative ? -value : value;
  int16_t exponent = 0;
  if (magnitude != 0) {
    while (magnitude >= 10) magnitude /= 10, ++exponent;
    while (magnitude < 1) magnitude *= 10, --exponent;
    magnitude += 5e-11;  // round at the tenth decimal
    if (magnitude >= 10) magnitude /= 10, ++exponent;
  }
  // Digit by digit in floating point: the real-mode build has no 64-bit division.
  text.AppendChar(negative ? '-' : ' ');
  for (uint8_t i = 0; i < 11; ++i) {
    int32_t digit = static_cast<int32_t>(magnitude);
    if (digit > 9) digit = 9;
    text.AppendChar(static_cast<uint8_t>('0' + digit));
    if (i == 0) text.AppendChar('.');
    magnitude = (magnitude - digit) * 10;
  }
  text.AppendChar('E').AppendChar(exponent < 0 ? '-' : '+');
  uint16_t e = static_cast<uint16_t>(exponent < 0 ? -exponent : exponent);
  if (e >= 100) text.AppendChar(static_cast<uint8_t>('0' + e / 100));
  text.AppendChar(static_cast<uint8_t>('0' + (e / 10) % 10)).AppendChar(static_cast<uint8_t>('0' + e % 10));
  return text;
}
