// The host program's entry: switches the emulated PC on with the settings
// of the environment, picks the frontend and runs the DOS program on it.
#include "pc/dos.h"
#include "pc/emu/frontend/choice.h"
#include "pc/emu/frontend/terminal.h"
#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/power.h"
#include "pc/emu/machine/stop_signals.h"

int PcProgramMain();  // the program's own main, renamed for the host build

int main(int argc, char** argv) {
  (void)argc;
  emu::MachineConfig config = emu::ConfigFromEnvironment();
  static emu::Machine machine(config);
  emu::InstallMachine(&machine);
  emu::InstallStopSignals(emu::RestoreTerminalModes);
  machine.Attach(emu::StartFrontend(argv[0]));
  Halt(static_cast<uint8_t>(PcProgramMain()));
}
