// The signals that end a run from outside (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2) stop it at the next call into
// the PC or the next turn of a wait, so the console output, the terminal and
// the files are put in order on the way out; then the process dies by the
// same signal, as a shell expects.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <csignal>

namespace emu {
// The signal that asked the run to end, 0 while none has.
extern volatile sig_atomic_t stopSignal;
// Installs the handlers (without SA_RESTART, so blocking reads return),
// except for a signal the launcher ignores (nohup's SIGHUP, say). restore
// is called, async-signal-safe, when a signal ends the run at once because
// one that came a second or more before was not acted on (a program stuck
// where it does not call the PC).
void InstallStopSignals(void (*restore)());
// The clock, in milliseconds, by which a second signal is found to come a
// second or more after the first: the monotonic clock unless a test sets
// its own (which must be async-signal-safe).
using StopSignalClock = long (*)();
void SetStopSignalClock(StopSignalClock clock);
[[noreturn]] void StopForSignal();
// Stops the run when a signal has arrived.
inline void CheckStop() {
  if (stopSignal != 0) StopForSignal();
}
// "SIGINT" for SIGINT, and so on for each stop signal.
const char* StopSignalName(int number);
// Ends the process by the signal, with its default action (SIGQUIT without
// a core file); async-signal-safe.
[[noreturn]] void DieBySignal(int number);
}  // namespace emu
