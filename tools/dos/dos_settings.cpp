// The emulated PC's settings for a run in DOSBox or DOSBox-X (DOS_EMULATOR,
// tools/dos/run_dos.sh): read by the emulated PC's own rules and messages (a
// malformed value is status 2), refused with one line and status 2 where
// DOSBox cannot honour them (the settings table says which values it can),
// else printed as DOSBox's settings, one NAME=value a line for the shell.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/emu/machine/config.h"
#include "pc/emu/machine/settings_table.h"

namespace {
// DOSBox's memory size is whole megabytes, at most 63. Of it the XMS driver
// leaves free all but the first megabyte and a little more, measured with
// XMSFREE.COM: 16 MB give 15168 KB free on DOSBox 0.74, 14912 KB on DOSBox-X.
constexpr unsigned MaxMemoryMb = 63;
unsigned NotFreeKb(bool dosboxX) { return dosboxX ? 1472 : 1216; }
// The fewest megabytes whose free XMS is at least what was asked.
unsigned MemoryMb(unsigned xmsKb, bool dosboxX) { return (xmsKb + NotFreeKb(dosboxX) + 1023) / 1024; }

// Whether DOSBox gives what the setting asks: its row's "*" is every value,
// "" none, else the words it gives ("on|off"), in any case.
bool Honoured(const emu::Setting& setting, const char* value) {
  unsigned long place;
  return std::strcmp(setting.dosHonours, "*") == 0 ||
         (*setting.dosHonours != 0 && emu::WordPlace(setting.dosHonours, value, place));
}

[[noreturn]] void Refuse(const char* name, const char* value, const char* why) {
  std::fprintf(stderr, "run_dos: DOSBox cannot honour %s=%s%s\n", name, value, why);
  std::exit(2);
}
}  // namespace

int main() {
  emu::MachineConfig config = emu::ConfigFromEnvironment();  // the host's rules, the host's messages
  for (const emu::Setting& setting : emu::AllSettings()) {
    const char* value = std::getenv(setting.name);
    if (value != nullptr && !Honoured(setting, value)) Refuse(setting.name, value, "");
  }
  const char* emulator = std::getenv("DOS_EMULATOR");
  bool dosboxX = emulator != nullptr && std::strcmp(emulator, "dosbox-x") == 0;
  if (config.vesaGranularityKb != 64 && !dosboxX)
    Refuse("PC_VESA_GRANULARITY", std::getenv("PC_VESA_GRANULARITY"), " (DOSBox-X can)");
  unsigned maxXmsKb = MaxMemoryMb * 1024 - NotFreeKb(dosboxX);
  if (config.xmsKb > maxXmsKb) {
    char most[48];
    std::snprintf(most, sizeof most, " (at most %u KB)", maxXmsKb);
    Refuse("PC_XMS_KB", std::getenv("PC_XMS_KB"), most);
  }
  std::printf("machine=%s\n", config.vesa == emu::VesaSupport::Off ? "vgaonly" : "svga_s3");
  std::printf("memsize=%u\n", MemoryMb(config.xmsKb, dosboxX));
  std::printf("xms=%s\n", config.xms ? "true" : "false");
  std::printf("granularity=%u\n", static_cast<unsigned>(config.vesaGranularityKb));
  return 0;
}
