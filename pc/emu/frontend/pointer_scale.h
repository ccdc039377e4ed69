// Pointer positions of a frontend's screen in the mouse driver's ranges,
// shared by the window and the web page.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

namespace emu {

// A pointer position on the screen (0..screenSize-1, clamped) in the
// driver's range low..high.
int32_t ScaleToRange(int32_t position, int32_t screenSize, int32_t low, int32_t high);

}  // namespace emu
