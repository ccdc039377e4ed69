// The current machine and the end of a run: leaks reported, the frontend
// shut down, the process ended.
#include "pc/emu/machine/power.h"

#include <cstdio>
#include <cstdlib>

#include "pc/emu/machine/dos_runtime.h"
#include "pc/emu/machine/inline_calls.h"
#include "pc/emu/machine/machine.h"

namespace emu {

Machine* currentMachine = nullptr;

namespace {
void (*powerOffHook)(int) = nullptr;
}  // namespace

void InstallMachine(Machine* machine) {
  currentMachine = machine;
  ResetQuickCalls();
  if (machine != nullptr) machine->UpdateQuickCalls();
  ResetDosRuntime();
}

void SetPowerOffHook(void (*hook)(int status)) { powerOffHook = hook; }

void PowerOff(int status, RunEnd end) {
  if (powerOffHook != nullptr) powerOffHook(status);
  // Console output that did not arrive is a failed run, whatever the program said.
  if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && status == 0) {
    std::fprintf(stderr, "pc: the console output could not be written\n");
    status = 4;
  }
  if (currentMachine != nullptr) {
    if (end == RunEnd::Program)
      for (const std::string& line : currentMachine->LeakReport()) std::fprintf(stderr, "%s\n", line.c_str());
    if (Frontend* frontend = currentMachine->frontend()) frontend->Shutdown();
  }
  std::fflush(stderr);
  std::exit(status);
}

}  // namespace emu
