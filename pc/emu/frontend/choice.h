// Choice of the frontend: headless with PC_SCRIPT, else the window.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include "pc/emu/machine/user_side.h"

namespace emu {
// Makes the frontend for this run; ends the process with status 2 when none
// can be made (no script readable, no display).
Frontend* StartFrontend(const char* programPath);
}  // namespace emu
