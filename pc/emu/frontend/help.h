// What a host program tells its user: the text of --help and the manual
// page, both from one list of the emulated PC's settings.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <cstdio>
#include <string>

namespace emu {
// The command line's answer before anything starts: -1 when there is none
// and the program is to run; otherwise the help printed (0, or 4 when it
// could not be written) or the refusal of any other argument (2).
int AnswerCommandLine(int argc, char** argv, const char* about);
// program: its name; about: what it is (programs.txt's last column).
void PrintHelp(std::FILE* to, const std::string& program, const std::string& about);
// The same as a man(7) page of section 6.
void PrintManPage(std::FILE* to, const std::string& program, const std::string& about);
}  // namespace emu
