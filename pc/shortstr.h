// ShortString: a byte string of at most 255 bytes, length plus bytes.
// The one string type of the portable code and of the console services.
#pragma once
#include <stdint.h>

struct ShortString {
  uint8_t length = 0;
  uint8_t bytes[255] = {};

  ShortString() = default;
  // From a NUL-terminated literal; bytes past 255 are dropped.
  ShortString(const char* text) { Append(text); }

  ShortString& Append(const char* text) {
    while (*text != 0 && length < 255) bytes[length++] = static_cast<uint8_t>(*text++);
    return *this;
  }
  ShortString& Append(const ShortString& other) {
    for (uint8_t i = 0; i < other.length && length < 255; ++i) bytes[length++] = other.bytes[i];
    return *this;
  }
  ShortString& AppendChar(uint8_t c) {
    if (length < 255) bytes[length++] = c;
    return *this;
  }
  // Decimal text of a signed 32-bit value: minus sign, no leading zeros.
  ShortString& AppendDecimal(int32_t value) {
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    if (value < 0) AppendChar('-');
    uint8_t digits[10];
    uint8_t count = 0;
    do {
      digits[count++] = static_cast<uint8_t>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) AppendChar(digits[--count]);
    return *this;
  }
  bool operator==(const ShortString& other) const {
    if (length != other.length) return false;
    for (uint8_t i = 0; i < length; ++i)
      if (bytes[i] != other.bytes[i]) return false;
    return true;
  }
};
