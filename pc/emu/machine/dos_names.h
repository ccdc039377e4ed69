// File names as DOS takes them, for the emulated PC's file service: a
// leading "C:" for the current drive, "\" as the separator, letters
// without regard to case.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <string>

namespace emu {

// The name with "C:" dropped and "\" made "/"; a name that starts with "\"
// starts at the root of drive C:, which is the current folder. False for a
// name on another drive (only C: is there).
bool DosNameToPath(const std::string& name, std::string& path);
// Whether two names are one to DOS: equal but for the case of ASCII letters.
bool SameDosName(const std::string& a, const std::string& b);
// The existing host path that matches path folder by folder without regard
// to case (an exact match first, else the first in byte order); path
// itself when there is none.
std::string FindIgnoringCase(const std::string& path);
// The first part of path that FindIgnoringCase finds no entry for: its
// name, whether more of the path follows it (a folder), and the existing
// folder it was looked for in ("." for the current one). An empty name:
// nothing is missing.
struct MissingEntry {
  std::string folder, name;
  bool isFolder = false;
};
MissingEntry WhatIsMissing(const std::string& path);

}  // namespace emu
