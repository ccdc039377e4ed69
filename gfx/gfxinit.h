// Graphics start-up and shut-down: the XMS report on the console, the
// frame, the mouse pointer, VESA mode 0111h; and back to text mode.
#pragma once
#include <stdint.h>

#include "pc/shortstr.h"

// Common form: 0 graphics set, 1 no XMS driver, 2 frame refused, 3 mode
// refused (already shut down). useMouse comes back false without a driver.
uint8_t GfxInit(bool& useMouse);
// Game form: no mouse; every failure ends the program.
void GfxInit();
void GfxDone();

// --- Inside the library only ---

extern const char DigitTable[16];
extern uint16_t FreeTotalKb, FreeLargestKb;  // as the start-up report found them
ShortString HexWord(uint16_t value);
