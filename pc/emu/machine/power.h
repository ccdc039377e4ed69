// The end of a run on the emulated PC.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif

namespace emu {

// Why a run ends: the program ended (or the PC stopped it), or the frontend
// could not go on, which it has said in a line of its own.
enum class RunEnd { Program, FrontendFailed };
// Ends the run: reports leaked XMS blocks on stderr (not after a failed
// frontend), lets the frontend shut down and exits the process with status.
[[noreturn]] void PowerOff(int status, RunEnd end = RunEnd::Program);
// Ends a run stopped by the signal: the frontend puts its side in order,
// one line says which signal and what the blocks still held came to, and
// the process dies by the signal (stop_signals.h).
[[noreturn]] void PowerOffBySignal(int number);
// A fuzz target catches the end instead (it must not return, e.g. longjmp).
void SetPowerOffHook(void (*hook)(int status));

}  // namespace emu
