// Where a DOS program's keys and typed lines come from. The keyboard (BIOS
// and console) is always there; the source the runtime reads is chosen at
// link time: input_keyboard.cpp for the programs, harness.cpp for their
// scripted-run builds.
#pragma once
#ifndef PC_REAL_MODE
#error "pc/dos is the real-mode platform; the host build uses pc/emu"
#endif
#include <stdint.h>

#include "pc/shortstr.h"

namespace keyboard {
// INT 16h: waits for a key; whether one is waiting.
void Key(uint8_t& ascii, uint8_t& scan);
bool KeyWaiting();
// One line from standard input, without its line end.
void Line(ShortString& line);
}  // namespace keyboard

// The source ReadKey, KeyPressed and ReadLn read, and what it does when
// the program ends (Halt, before DOS ends it).
namespace input {
void Key(uint8_t& ascii, uint8_t& scan);
bool KeyWaiting();
void Line(ShortString& line);
void ProgramEnds(uint8_t exitCode);
}  // namespace input
