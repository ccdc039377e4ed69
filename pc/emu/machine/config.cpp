// The machine's settings from the PC_* variables of the environment, as
// the settings table has them, and the rules of their numbers.
#include "pc/emu/machine/config.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/emu/machine/settings_table.h"
#include "pc/emu/machine/shown_bytes.h"

namespace emu {
// Digits of the base only: strtoul alone would also take a leading space, a
// sign or 0x, forms the README does not name.
bool ParseUnsigned(const char* text, int base, unsigned long max, unsigned long& value) {
  if (text == nullptr || *text == 0) return false;
  for (const char* c = text; *c != 0; ++c)
    if (!(base == 16 ? std::isxdigit(static_cast<unsigned char>(*c))
                     : std::isdigit(static_cast<unsigned char>(*c))))
      return false;
  char* end = nullptr;
  value = std::strtoul(text, &end, base);
  return *end == 0 && value <= max;
}

void BadSetting(const char* name, const char* value, const char* expected) {
  std::fprintf(stderr, "pc: %s=%s is not a setting of this machine (expected %s)\n", name,
               ShownBytes(value).c_str(), expected);
  std::exit(2);
}

MachineConfig ConfigFromEnvironment() {
  MachineConfig config;
  for (const Setting& setting : AllSettings()) {
    unsigned long value;
    if (ReadSetting(setting, value) && setting.store != nullptr) setting.store(config, value);
  }
  return config;
}

}  // namespace emu
