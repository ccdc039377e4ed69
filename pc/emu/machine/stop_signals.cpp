// The stop signals: a flag set by the handler and acted on by the machine;
// a repeated signal ends the process from the handler itself.
#include "pc/emu/machine/stop_signals.h"

#include <unistd.h>

#include "pc/emu/machine/entry_gate.h"
#include "pc/emu/machine/power.h"

namespace emu {

volatile sig_atomic_t stopSignal = 0;

namespace {
void (*restoreAtOnce)() = nullptr;

void OnStopSignal(int number) {
  if (stopSignal != 0) {  // the first was not acted on: the program is stuck
    if (restoreAtOnce != nullptr) restoreAtOnce();
    _exit(128 + number);
  }
  stopSignal = number;
  CloseSeam();  // the quick answers do not look at the signal
}
}  // namespace

void InstallStopSignals(void (*restore)()) {
  restoreAtOnce = restore;
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void StopForSignal() { PowerOff(128 + stopSignal); }

}  // namespace emu
