// The keys without a character of their own, as a PC's keyboard BIOS codes
// them: the one table the window, the terminal, the script and the web page
// (through tools/web/page_tables.cpp) map their own key names to.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include "pc/emu/machine/user_side.h"

namespace emu {

struct DosKey {
  const char* name;    // the browser's name of the key (KeyboardEvent.key)
  Frontend::Key code;  // an extended key is ascii 0, then its scan code
};

inline constexpr DosKey DosKeys[] = {
    {"Enter", {13, 0}},   {"Escape", {27, 0}},    {"Backspace", {8, 0}},  {"Tab", {9, 0}},
    {"ArrowUp", {0, 72}}, {"ArrowDown", {0, 80}}, {"ArrowLeft", {0, 75}}, {"ArrowRight", {0, 77}},
    {"Home", {0, 71}},    {"End", {0, 79}},       {"PageUp", {0, 73}},    {"PageDown", {0, 81}},
    {"Insert", {0, 82}},  {"Delete", {0, 83}},    {"F1", {0, 59}},        {"F2", {0, 60}},
    {"F3", {0, 61}},      {"F4", {0, 62}},        {"F5", {0, 63}},        {"F6", {0, 64}},
    {"F7", {0, 65}},      {"F8", {0, 66}},        {"F9", {0, 67}},        {"F10", {0, 68}},
};

namespace dos_keys_detail {
constexpr bool SameName(const char* a, const char* b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}
// Not constexpr: a name missing from the table stops the compile.
inline Frontend::Key NoSuchKey() { return {}; }
}  // namespace dos_keys_detail

// The code of a key of the table, by its name; meant for constant tables,
// where a name the table lacks is a compile error.
constexpr Frontend::Key DosKeyCode(const char* name) {
  for (const DosKey& key : DosKeys)
    if (dos_keys_detail::SameName(key.name, name)) return key.code;
  return dos_keys_detail::NoSuchKey();
}

}  // namespace emu
