// SIGINT and SIGTERM end a run with 130 and 143 at the next call into the
// PC or the next turn of a wait, so the console output and terminal are
// put in order on the normal way out.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <csignal>

namespace emu {
// The signal that asked the run to end, 0 while none has.
extern volatile sig_atomic_t stopSignal;
// Installs the handlers (without SA_RESTART, so blocking reads return).
// restore is called, async-signal-safe, when a second signal ends the run
// at once because the first was not yet acted on.
void InstallStopSignals(void (*restore)());
[[noreturn]] void StopForSignal();
// Powers off with 128 + the signal when one has arrived.
inline void CheckStop() {
  if (stopSignal != 0) StopForSignal();
}
}  // namespace emu
