// Where an installed host program keeps its data files: a folder beside
// its bin/ folder, found from the program's own path at run time.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <string>

namespace emu {
// The installed data folder of the running program, or "" when there is
// none (a program of the build folder reads its start folder only).
std::string InstalledDataFolder();
}  // namespace emu
