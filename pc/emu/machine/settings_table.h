// The one table of the emulated PC's settings, the PC_* variables: each
// with its kind, range, default and meaning. The machine's parser, the
// frontends, the page's settings (tables.js), ./run --dos's mapping and the
// table of docs/emulated-pc.md all come from it.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include "pc/emu/machine/config.h"

namespace emu {

enum class SettingKind {
  Words,    // one of the row's words, in any case; the value is its place
  Decimal,  // decimal digits only, min to max
  Hex,      // hexadecimal digits in either case only, min to max
  Text,     // a file or folder, checked by the frontend that opens it
};
enum class SettingRule { Any, Even, PowerOfTwo };  // on top of min to max
// Machine: a device's, read into MachineConfig, offered by the page too;
// Run: the host run's, read by its frontends (the page has none of these).
enum class SettingScope { Machine, Run };

struct Setting {
  const char* name;
  SettingScope scope;
  SettingKind kind;
  const char* words;  // Words: "off|on", in the order of their values
  unsigned long min, max;
  SettingRule rule;
  const char* expected;     // the refusal's "(expected ...)"
  const char* meaning;      // the docs' values column
  const char* defaultText;  // the docs' default column
  // ./run --dos: "*" every value (mapped to DOSBox or taken by the run),
  // "" none (refused), else the words DOSBox gives, "on|off".
  const char* dosHonours;
  // Where a Machine setting's value goes; null: validated only.
  void (*store)(MachineConfig& config, unsigned long value);
};

// Every row, in the table's order: for (const Setting& s : AllSettings()).
struct SettingRows {
  const Setting* first;
  const Setting* last;
  const Setting* begin() const { return first; }
  const Setting* end() const { return last; }
};
SettingRows AllSettings();

// The place of value among words ("off|on": off 0, on 1), in any case.
bool WordPlace(const char* words, const char* value, unsigned long& place);
// The row named name, or null.
const Setting* FindSetting(const char* name);
// Reads the row's variable by its rule: false when it is unset; a value
// that breaks the rule ends through BadSetting. Text is always 0.
bool ReadSetting(const Setting& setting, unsigned long& value);

}  // namespace emu
