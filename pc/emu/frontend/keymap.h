// DOS key codes for the window frontend: SDL keys and the byte sequences of
// a terminal in raw mode. Pure functions, tested without a display.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <string>

#include "pc/emu/machine/user_side.h"

namespace emu {

// A key pressed in the window that has no text of its own (Enter, Esc,
// arrows, F1..F10, ...). False for keys that arrive as text or not at all.
bool MapSdlKey(int32_t sdlKeycode, Frontend::Key& key);
// Printable ASCII typed in the window (Shift applied by the system).
bool MapSdlText(const char* utf8, Frontend::Key& key);

// Decodes the first key of a raw terminal's input; returns the number of
// bytes it used, 0 when bytes holds only the start of a sequence (wait for
// more; a lone Esc is a key once no more bytes follow).
size_t DecodeTerminalKey(const std::string& bytes, bool moreMayFollow, Frontend::Key& key);

}  // namespace emu
