// The machine's settings from the PC_* variables of the environment.
#include "pc/emu/machine/config.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

namespace {
// A setting that is off or on, in any case; unset leaves the default.
void ReadSwitch(const char* name, bool& value) {
  const char* v = std::getenv(name);
  if (v == nullptr) return;
  if (strcasecmp(v, "off") == 0)
    value = false;
  else if (strcasecmp(v, "on") == 0)
    value = true;
  else
    BadSetting(name, v, "off or on");
}
}  // namespace

MachineConfig ConfigFromEnvironment() {
  MachineConfig config;
  unsigned long n;
  ReadSwitch("PC_XMS", config.xms);
  if (const char* v = std::getenv("PC_XMS_KB")) {
    if (!ParseUnsigned(v, 10, 262144, n)) BadSetting("PC_XMS_KB", v, "kilobytes, 0 to 262144");
    config.xmsKb = static_cast<uint32_t>(n);
  }
  if (const char* v = std::getenv("PC_XMS_VERSION")) {
    if (!ParseUnsigned(v, 16, 0xFFFF, n)) BadSetting("PC_XMS_VERSION", v, "hexadecimal, e.g. 0300");
    config.xmsVersion = static_cast<uint16_t>(n);
  }
  if (const char* v = std::getenv("PC_XMS_REVISION")) {
    if (!ParseUnsigned(v, 16, 0xFFFF, n)) BadSetting("PC_XMS_REVISION", v, "hexadecimal, e.g. 035F");
    config.xmsRevision = static_cast<uint16_t>(n);
  }
  ReadSwitch("PC_XMS_HMA", config.hma);
  if (const char* v = std::getenv("PC_VESA")) {
    if (strcasecmp(v, "off") == 0)
      config.vesa = VesaSupport::Off;
    else if (strcasecmp(v, "refuse") == 0)
      config.vesa = VesaSupport::Refuse;
    else if (strcasecmp(v, "on") != 0)
      BadSetting("PC_VESA", v, "off, refuse or on");
  }
  if (const char* v = std::getenv("PC_VESA_GRANULARITY")) {
    if (!ParseUnsigned(v, 10, 64, n) || n < 4 || (n & (n - 1)) != 0)
      BadSetting("PC_VESA_GRANULARITY", v, "kilobytes: 4, 8, 16, 32 or 64");
    config.vesaGranularityKb = static_cast<uint16_t>(n);
  }
  ReadSwitch("PC_VESA_READ_ONLY", config.vesaReadOnly);
  if (const char* v = std::getenv("PC_VESA_LINE_BYTES")) {
    if (!ParseUnsigned(v, 10, 4096, n) || n < 1280 || n % 2 != 0)
      BadSetting("PC_VESA_LINE_BYTES", v, "an even number of bytes, 1280 to 4096");
    config.vesaLineBytes = static_cast<uint16_t>(n);
  }
  if (const char* v = std::getenv("PC_MOUSE")) {
    if (strcasecmp(v, "off") == 0)
      config.mouse = false;
    else if (strcasecmp(v, "null") == 0)
      config.mouse = false, config.nullMouseVector = true;
    else if (strcasecmp(v, "on") != 0)
      BadSetting("PC_MOUSE", v, "off, null or on");
  }
  return config;
}

}  // namespace emu
