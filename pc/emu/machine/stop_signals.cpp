// The stop signals: a flag set by the handler and acted on by the machine;
// a signal that comes while an earlier one has waited a second or more ends
// the process from the handler itself.
#include "pc/emu/machine/stop_signals.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include "pc/emu/machine/entry_gate.h"
#include "pc/emu/machine/power.h"

namespace emu {

volatile sig_atomic_t stopSignal = 0;

namespace {
struct StopSignal {
  int number;
  const char* name;
};
constexpr StopSignal StopSignals[] = {{SIGINT, "SIGINT"},   {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"},
                                      {SIGQUIT, "SIGQUIT"}, {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"},
                                      {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"}};
constexpr long PatienceMs = 1000;  // two Ctrl+C in a row are one request, not a stuck program
void (*restoreAtOnce)() = nullptr;

long MonotonicMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}
StopSignalClock clockMs = MonotonicMilliseconds;
long firstSignalAtMs = 0;

void OnStopSignal(int number) {
  if (stopSignal == 0) {
    firstSignalAtMs = clockMs();
    stopSignal = number;
    CloseSeam();  // the quick answers do not look at the signal
    return;
  }
  if (clockMs() - firstSignalAtMs < PatienceMs) return;  // the first is being acted on
  if (restoreAtOnce != nullptr) restoreAtOnce();
  DieBySignal(number);
}

void BlockStopSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const StopSignal& s : StopSignals) sigaddset(&set, s.number);
  sigprocmask(SIG_BLOCK, &set, nullptr);
}
}  // namespace

void InstallStopSignals(void (*restore)()) {
  restoreAtOnce = restore;
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (const StopSignal& s : StopSignals) {
    struct sigaction before = {};
    if (sigaction(s.number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(s.number, &action, nullptr);
  }
}

void SetStopSignalClock(StopSignalClock clock) { clockMs = clock; }

// The way out is not cut short by further signals: they wait, blocked.
void StopForSignal() {
  BlockStopSignals();
  PowerOffBySignal(stopSignal);
}

const char* StopSignalName(int number) {
  for (const StopSignal& s : StopSignals)
    if (s.number == number) return s.name;
  return "a signal";
}

void DieBySignal(int number) {
  if (number == SIGQUIT) {
    rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
  }
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(number);
  _exit(128 + number);  // not reached: the default action ends the process
}

}  // namespace emu
