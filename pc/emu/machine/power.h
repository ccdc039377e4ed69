// The end of a run on the emulated PC.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif

namespace emu {

// Ends the run: reports leaked XMS blocks on stderr, lets the frontend shut
// down and exits the process with status.
[[noreturn]] void PowerOff(int status);
// A fuzz target catches the end instead (it must not return, e.g. longjmp).
void SetPowerOffHook(void (*hook)(int status));

}  // namespace emu
