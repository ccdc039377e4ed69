// The DOS runtime's hooks for tests and fuzzing: files given by their
// bytes, the count of open files, and a fresh start per machine.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <string>
#include <vector>

namespace emu {
// Files the program may open, given by their bytes instead of a disk file
// (tests and fuzzing hand files through the file service this way).
void SetVirtualFile(const std::string& name, const std::vector<uint8_t>& bytes);
// Open files of the program, to check that every opened file was closed.
int OpenFileCount();
// A fresh machine's runtime: no open file, no pending key, no cleanup.
void ResetDosRuntime();
}  // namespace emu
