// Outside text shown in a message as it was typed, but never able to act on
// the terminal or the page that shows it.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <string>

namespace emu {

// The bytes of text with printable ASCII and UTF-8 printable characters kept
// and every other byte (controls, NUL too, DEL, C1 controls, malformed
// UTF-8, and the characters that show nothing: a BOM, zero-width spaces,
// direction marks and overrides) as \xNN. The one form every message
// quoting outside text (settings, script lines, file names, paths) uses.
std::string ShownBytes(const std::string& text);

}  // namespace emu
