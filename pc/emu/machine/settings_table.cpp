// The settings' rows and the reading of one by its row's rule.
#include "pc/emu/machine/settings_table.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace emu {

// One row a setting; a new one needs nothing else to be read, offered by
// the page, judged by ./run --dos and listed in the docs.
namespace {
const Setting SettingTable[] = {
    {"PC_XMS", SettingScope::Machine, SettingKind::Words, "off|on", 0, 0, SettingRule::Any, "off or on",
     "`off`: no XMS driver", "on", "*", [](MachineConfig& c, unsigned long v) { c.xms = v == 1; }},
    {"PC_XMS_KB", SettingScope::Machine, SettingKind::Decimal, "", 0, 262144, SettingRule::Any,
     "kilobytes, 0 to 262144", "extended memory in KB", "15360", "*",
     [](MachineConfig& c, unsigned long v) { c.xmsKb = static_cast<uint32_t>(v); }},
    {"PC_XMS_VERSION", SettingScope::Machine, SettingKind::Hex, "", 0, 0xFFFF, SettingRule::Any,
     "hexadecimal, e.g. 0300", "hexadecimal, as function 00h answers in AX", "0300", "",
     [](MachineConfig& c, unsigned long v) { c.xmsVersion = static_cast<uint16_t>(v); }},
    {"PC_XMS_REVISION", SettingScope::Machine, SettingKind::Hex, "", 0, 0xFFFF, SettingRule::Any,
     "hexadecimal, e.g. 035F", "hexadecimal, as function 00h answers in BX", "035F", "",
     [](MachineConfig& c, unsigned long v) { c.xmsRevision = static_cast<uint16_t>(v); }},
    {"PC_XMS_HMA", SettingScope::Machine, SettingKind::Words, "off|on", 0, 0, SettingRule::Any, "off or on",
     "`off`: no high memory area", "on", "", [](MachineConfig& c, unsigned long v) { c.hma = v == 1; }},
    {"PC_VESA", SettingScope::Machine, SettingKind::Words, "off|refuse|on", 0, 0, SettingRule::Any,
     "off, refuse or on",
     "`off`: no VESA BIOS (AX comes back unchanged); `refuse`: mode 0111h refused (AX = 014Fh)", "on",
     "on|off",
     [](MachineConfig& c, unsigned long v) {
       const VesaSupport kinds[] = {VesaSupport::Off, VesaSupport::Refuse, VesaSupport::On};
       c.vesa = kinds[v];
     }},
    {"PC_VESA_GRANULARITY", SettingScope::Machine, SettingKind::Decimal, "", 4, 64, SettingRule::PowerOfTwo,
     "kilobytes: 4, 8, 16, 32 or 64",
     "window A's granularity in KB, as 4F01h reports it and 4F05h counts positions: 4, 8, 16, 32 or 64 "
     "(many cards of the period have 4 or 16; the library scales its window positions)",
     "64", "*", [](MachineConfig& c, unsigned long v) { c.vesaGranularityKb = static_cast<uint16_t>(v); }},
    {"PC_VESA_READ_ONLY", SettingScope::Machine, SettingKind::Words, "off|on", 0, 0, SettingRule::Any,
     "off or on", "`on`: 4F01h reports window A readable only (the library refuses such a mode)", "off",
     "off", [](MachineConfig& c, unsigned long v) { c.vesaReadOnly = v == 1; }},
    {"PC_VESA_LINE_BYTES", SettingScope::Machine, SettingKind::Decimal, "", 1280, 4096, SettingRule::Even,
     "an even number of bytes, 1280 to 4096",
     "the bytes of a line that 4F01h reports, an even number from 1280 to 4096 (the library refuses a line "
     "other than 1280)",
     "1280", "", [](MachineConfig& c, unsigned long v) { c.vesaLineBytes = static_cast<uint16_t>(v); }},
    {"PC_MOUSE", SettingScope::Machine, SettingKind::Words, "off|null|on", 0, 0, SettingRule::Any,
     "off, null or on",
     "`off`: no mouse driver, INT 33h points at an IRET; `null`: no driver, the vector is 0000:0000 (both "
     "ports look at the vector before calling it, and answer AX = 0)",
     "on", "on",
     [](MachineConfig& c, unsigned long v) {
       c.mouse = v == 2;
       c.nullMouseVector = v == 1;
     }},
    {"PC_SCRIPT", SettingScope::Run, SettingKind::Text, "", 0, 0, SettingRule::Any, "",
     "a script file: run headless (a regular file of at most 4 MB; anything else is one line and status 2, "
     "at once)",
     "window", "*", nullptr},
    {"PC_SNAPSHOTS", SettingScope::Run, SettingKind::Text, "", 0, 0, SettingRule::Any, "",
     "a folder for the headless run's screen snapshots", "none", "*", nullptr},
    {"PC_LAST_SCREEN", SettingScope::Run, SettingKind::Text, "", 0, 0, SettingRule::Any, "",
     "a PNG file: a headless run on the emulated PC saves there the screen as it is when graphics mode is "
     "left",
     "none", "", nullptr},
    {"PC_SCALE", SettingScope::Run, SettingKind::Decimal, "", 1, 16, SettingRule::Any,
     "a whole number from 1 to 16", "the window's integer scale, 1 to 16", "the largest that fits", "",
     nullptr},
    {"PC_SCREENSHOTS", SettingScope::Run, SettingKind::Text, "", 0, 0, SettingRule::Any, "",
     "the folder for F12 screenshots", "the current folder (`./run`: the caller's)", "*", nullptr},
    // (the end of the table)
};

bool Follows(SettingRule rule, unsigned long n) {
  switch (rule) {
    case SettingRule::Even:
      return n % 2 == 0;
    case SettingRule::PowerOfTwo:
      return (n & (n - 1)) == 0;
    case SettingRule::Any:
      break;
  }
  return true;
}
}  // namespace

bool WordPlace(const char* words, const char* value, unsigned long& place) {
  place = 0;
  for (const char* word = words;; ++place) {
    const char* bar = std::strchr(word, '|');
    size_t length = bar ? static_cast<size_t>(bar - word) : std::strlen(word);
    if (std::strlen(value) == length && strncasecmp(word, value, length) == 0) return true;
    if (bar == nullptr) return false;
    word = bar + 1;
  }
}

SettingRows AllSettings() {
  return {SettingTable, SettingTable + sizeof SettingTable / sizeof SettingTable[0]};
}

const Setting* FindSetting(const char* name) {
  for (const Setting& setting : SettingTable)
    if (std::strcmp(setting.name, name) == 0) return &setting;
  return nullptr;
}

bool ReadSetting(const Setting& setting, unsigned long& value) {
  const char* text = std::getenv(setting.name);
  value = 0;
  if (text == nullptr) return false;
  bool good = true;
  switch (setting.kind) {
    case SettingKind::Words:
      good = WordPlace(setting.words, text, value);
      break;
    case SettingKind::Decimal:
    case SettingKind::Hex:
      good = ParseUnsigned(text, setting.kind == SettingKind::Hex ? 16 : 10, setting.max, value) &&
             value >= setting.min && Follows(setting.rule, value);
      break;
    case SettingKind::Text:
      break;
  }
  if (!good) BadSetting(setting.name, text, setting.expected);
  return true;
}

}  // namespace emu
