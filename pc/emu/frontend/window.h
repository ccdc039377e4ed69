// The window frontend (SDL2): the screen in a window, keys and mouse from
// it, console text on the terminal the program was started from.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include "pc/emu/machine/user_side.h"

namespace emu {
// Ends with status 2 and a one-line message when no display can be opened.
Frontend* StartWindowFrontend(const char* programPath);
}  // namespace emu
