// Bytes of outside text made safe to show: UTF-8 characters stay readable.
#include "pc/emu/machine/shown_bytes.h"

#include <stdint.h>

#include <cstdio>

namespace emu {
namespace {
// Characters that show nothing, yet change what a line seems to say.
struct Invisible {
  uint32_t first, last;
};
constexpr Invisible Invisibles[] = {
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x2069}, {0xFEFF, 0xFEFF}};

bool ShowsNothing(uint32_t code) {
  for (const Invisible& range : Invisibles)
    if (code >= range.first && code <= range.last) return true;
  return false;
}

// The length of the well-formed UTF-8 sequence of a printable character
// (U+00A0 or above, not a surrogate, not one that shows nothing) at text,
// or 0. text ends at a NUL byte, which no sequence holds.
int PrintableSequence(const unsigned char* text) {
  unsigned char lead = text[0];
  int length = lead >= 0xC2 && lead <= 0xDF   ? 2
               : lead >= 0xE0 && lead <= 0xEF ? 3
               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                              : 0;
  if (length == 0) return 0;
  uint32_t code = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if ((text[i] & 0xC0) != 0x80) return 0;  // also the string's end
    code = code << 6 | (text[i] & 0x3F);
  }
  static const uint32_t Least[] = {0, 0, 0xA0, 0x800, 0x10000};  // shorter forms are overlong
  if (code < Least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || ShowsNothing(code))
    return 0;
  return length;
}
}  // namespace

std::string ShownBytes(const std::string& text) {
  std::string shown;
  const unsigned char* at = reinterpret_cast<const unsigned char*>(text.c_str());
  const unsigned char* end = at + text.size();
  while (at < end) {
    if (*at >= 0x20 && *at < 0x7F) {
      shown += static_cast<char>(*at++);
    } else if (int length = PrintableSequence(at)) {
      shown.append(reinterpret_cast<const char*>(at), static_cast<size_t>(length));
      at += length;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", *at++);
      shown += escaped;
    }
  }
  return shown;
}

}  // namespace emu
