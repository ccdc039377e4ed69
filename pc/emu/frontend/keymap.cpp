// Key mapping of the window frontend.
#include "pc/emu/frontend/keymap.h"

#include <SDL2/SDL_keycode.h>

#include "pc/emu/frontend/dos_keys.h"

namespace emu {
namespace {
// The window's keys without text of their own.
struct SdlKey {
  int32_t sdl;
  Frontend::Key code;
};
constexpr SdlKey SdlKeys[] = {
    {SDLK_RETURN, DosKeyCode("Enter")},
    {SDLK_KP_ENTER, DosKeyCode("Enter")},
    {SDLK_ESCAPE, DosKeyCode("Escape")},
    {SDLK_BACKSPACE, DosKeyCode("Backspace")},
    {SDLK_TAB, DosKeyCode("Tab")},
    {SDLK_UP, DosKeyCode("ArrowUp")},
    {SDLK_DOWN, DosKeyCode("ArrowDown")},
    {SDLK_LEFT, DosKeyCode("ArrowLeft")},
    {SDLK_RIGHT, DosKeyCode("ArrowRight")},
    {SDLK_HOME, DosKeyCode("Home")},
    {SDLK_END, DosKeyCode("End")},
    {SDLK_PAGEUP, DosKeyCode("PageUp")},
    {SDLK_PAGEDOWN, DosKeyCode("PageDown")},
    {SDLK_INSERT, DosKeyCode("Insert")},
    {SDLK_DELETE, DosKeyCode("Delete")},
    {SDLK_F1, DosKeyCode("F1")},
    {SDLK_F2, DosKeyCode("F2")},
    {SDLK_F3, DosKeyCode("F3")},
    {SDLK_F4, DosKeyCode("F4")},
    {SDLK_F5, DosKeyCode("F5")},
    {SDLK_F6, DosKeyCode("F6")},
    {SDLK_F7, DosKeyCode("F7")},
    {SDLK_F8, DosKeyCode("F8")},
    {SDLK_F9, DosKeyCode("F9")},
    {SDLK_F10, DosKeyCode("F10")},
};
// A raw terminal's escape sequences of the same keys.
struct Sequence {
  const char* bytes;
  Frontend::Key code;
};
constexpr Sequence TerminalSequences[] = {
    {"\x1b[A", DosKeyCode("ArrowUp")},    {"\x1b[B", DosKeyCode("ArrowDown")},
    {"\x1b[C", DosKeyCode("ArrowRight")}, {"\x1b[D", DosKeyCode("ArrowLeft")},
    {"\x1b[H", DosKeyCode("Home")},       {"\x1b[F", DosKeyCode("End")},
    {"\x1bOH", DosKeyCode("Home")},       {"\x1bOF", DosKeyCode("End")},
    {"\x1b[1~", DosKeyCode("Home")},      {"\x1b[4~", DosKeyCode("End")},
    {"\x1b[5~", DosKeyCode("PageUp")},    {"\x1b[6~", DosKeyCode("PageDown")},
    {"\x1b[2~", DosKeyCode("Insert")},    {"\x1b[3~", DosKeyCode("Delete")},
    {"\x1bOP", DosKeyCode("F1")},         {"\x1bOQ", DosKeyCode("F2")},
    {"\x1bOR", DosKeyCode("F3")},         {"\x1bOS", DosKeyCode("F4")},
    {"\x1b[15~", DosKeyCode("F5")},       {"\x1b[17~", DosKeyCode("F6")},
    {"\x1b[18~", DosKeyCode("F7")},       {"\x1b[19~", DosKeyCode("F8")},
    {"\x1b[20~", DosKeyCode("F9")},       {"\x1b[21~", DosKeyCode("F10")},
};
}  // namespace

bool MapSdlKey(int32_t sdlKeycode, Frontend::Key& key) {
  for (const SdlKey& k : SdlKeys)
    if (k.sdl == sdlKeycode) {
      key = k.code;
      return true;
    }
  return false;
}

bool MapSdlText(const char* utf8, Frontend::Key& key) {
  unsigned char c = static_cast<unsigned char>(utf8[0]);
  if (c < 32 || c > 126 || utf8[1] != 0) return false;
  key = {c, 0};
  return true;
}

size_t DecodeTerminalKey(const std::string& bytes, bool moreMayFollow, Frontend::Key& key) {
  if (bytes.empty()) return 0;
  unsigned char c = static_cast<unsigned char>(bytes[0]);
  if (c != 0x1b) {
    if (c == '\n' || c == '\r')
      key = DosKeyCode("Enter");
    else if (c == 127)
      key = DosKeyCode("Backspace");
    else
      key = {c, 0};
    return 1;
  }
  bool partial = false;
  for (const Sequence& s : TerminalSequences) {
    std::string seq = s.bytes;
    if (bytes.compare(0, seq.size(), seq) == 0) {
      key = s.code;
      return seq.size();
    }
    if (seq.compare(0, bytes.size(), bytes) == 0) partial = true;
  }
  if (partial && moreMayFollow) return 0;
  key = DosKeyCode("Escape");  // a lone Esc, or a sequence we do not know: Esc, the rest as typed
  return 1;
}

}  // namespace emu
