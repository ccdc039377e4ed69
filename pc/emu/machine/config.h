// The emulated PC's settings: which drivers answer and how, by default or
// from the PC_* variables of the environment.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <string>

namespace emu {

enum class VesaSupport { On, Off, Refuse };

struct MachineConfig {
  bool xms = true;
  uint32_t xmsKb = 15360;
  uint16_t xmsVersion = 0x0300;
  uint16_t xmsRevision = 0x035F;
  bool hma = true;
  VesaSupport vesa = VesaSupport::On;
  // What 4F01h tells of mode 0111h's window A: its granularity (the
  // settings offer 4, 8, 16, 32 or 64 KB), whether it is read-only, and
  // the bytes of a line. The tests also set what no setting offers: window
  // A's size and segment, and a BIOS without 4F01h (some VBE 1.0 ones).
  uint16_t vesaGranularityKb = 64;
  bool vesaReadOnly = false;
  uint16_t vesaLineBytes = 1280;
  uint16_t vesaWindowKb = 64;
  uint16_t vesaSegment = 0xA000;
  bool vesaModeInformation = true;
  bool mouse = true;
  // Without a driver, INT 33h points at an IRET, or is 0000:0000 (nullMouseVector).
  bool nullMouseVector = false;
  // Where the program's own files are when the folder it was started in
  // has none of that name: an installed program's data folder. Empty: the
  // start folder only, as on DOS.
  std::string dataFolder;
};

// Checks every setting of the table (settings_table.h), the frontends'
// too, so that each mode refuses the same values, and reads the machine's.
// A malformed value is reported on stderr and ends with status 2.
MachineConfig ConfigFromEnvironment();
// A number of the settings: digits of base (10 or 16) only, at most max.
bool ParseUnsigned(const char* text, int base, unsigned long max, unsigned long& value);
// The line for a malformed setting (this one and the frontends'), the value
// shown as typed (escaped where it would act on the terminal), then status 2.
[[noreturn]] void BadSetting(const char* name, const char* value, const char* expected);

}  // namespace emu
