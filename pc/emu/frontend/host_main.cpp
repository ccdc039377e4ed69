// The host program's entry: switches the emulated PC on with the settings
// of the environment, picks the frontend and runs the DOS program on it.
#include <fcntl.h>

#include "pc/emu/frontend/choice.h"
#include "pc/emu/frontend/data_folder.h"
#include "pc/emu/frontend/help.h"
#include "pc/emu/frontend/new_file.h"
#include "pc/emu/frontend/terminal.h"
#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/stop_signals.h"
#include "pc/runtime.h"

int PcProgramMain();  // the program's own main, renamed for the host build
// What it is, from programs.txt (the build writes it; a test's program has none).
extern const char ProgramAbout[] __attribute__((weak));

// A standard descriptor the launcher closed would go to the next file
// opened (the X connection, a data file), which would then be read or
// written as the console. Each is held instead by a stand-in that behaves
// as closed: input at its end, console output failing, messages dropped.
static void HoldClosedStandardDescriptors() {
  const char* standIns[] = {"/dev/null", "/dev/full", "/dev/null"};
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0)
      open(standIns[fd], fd == 0 ? O_RDONLY : O_WRONLY);  // takes fd, the lowest free
}

// A run ended at once from a signal handler: the terminal and the files in order.
static void RestoreAtOnce() {
  emu::RestoreTerminalModes();
  emu::RemoveUnfinishedFile();
}

int main(int argc, char** argv) {
  HoldClosedStandardDescriptors();
  int answered = emu::AnswerCommandLine(argc, argv, ProgramAbout ? ProgramAbout : "a program");
  if (answered >= 0) return answered;
  emu::MachineConfig config = emu::ConfigFromEnvironment();
  config.dataFolder = emu::InstalledDataFolder();
  static emu::Machine machine(config);
  emu::InstallStopSignals(RestoreAtOnce);
  emu::SwitchOn(machine, emu::StartFrontend(argv[0]));
  Halt(static_cast<uint8_t>(PcProgramMain()));
}
