// What a host program tells its user: the text of --help and the manual
// page, both from one list of the emulated PC's settings.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <cstdio>
#include <string>

namespace emu {
// program: its name; about: what it is (programs.txt's last column).
void PrintHelp(std::FILE* to, const std::string& program, const std::string& about);
// The same as a man(7) page of section 6.
void PrintManPage(std::FILE* to, const std::string& program, const std::string& about);
}  // namespace emu
