// DOS's device names (see device_names.h).
#include "pc/shared/device_names.h"

namespace {
const char* const Devices[] = {"CON",  "AUX",  "PRN",  "NUL",  "COM1", "COM2",
                               "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

// Whether bytes [from, to) of the name spell device, ignoring case.
bool Spells(const ShortString& name, uint8_t from, uint8_t to, const char* device) {
  for (; from < to; ++from, ++device)
    if (*device == 0 || Upper(name.bytes[from]) != static_cast<uint8_t>(*device)) return false;
  return *device == 0;
}
}  // namespace

bool IsDeviceName(const ShortString& name) {
  uint8_t start = 0;  // after the drive and the last folder
  for (uint8_t i = 0; i < name.length; ++i)
    if (name.bytes[i] == '\\' || name.bytes[i] == '/' || name.bytes[i] == ':')
      start = static_cast<uint8_t>(i + 1);
  uint8_t end = start;
  while (end < name.length && name.bytes[end] != '.') ++end;
  for (const char* device : Devices)
    if (Spells(name, start, end, device)) return true;
  return false;
}
