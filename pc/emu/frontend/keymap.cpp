// Key mapping of the window frontend.
#include "pc/emu/frontend/keymap.h"

#include <SDL2/SDL_keycode.h>

namespace emu {
namespace {
struct Scan {
  int32_t sdl;
  uint8_t scan;
};
// Extended keys: 0, then the PC's scan code.
constexpr Scan ExtendedKeys[] = {
    {SDLK_UP, 72},  {SDLK_DOWN, 80},   {SDLK_LEFT, 75},     {SDLK_RIGHT, 77},  {SDLK_HOME, 71},
    {SDLK_END, 79}, {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
    {SDLK_F1, 59},  {SDLK_F2, 60},     {SDLK_F3, 61},       {SDLK_F4, 62},     {SDLK_F5, 63},
    {SDLK_F6, 64},  {SDLK_F7, 65},     {SDLK_F8, 66},       {SDLK_F9, 67},     {SDLK_F10, 68},
};
struct Sequence {
  const char* bytes;
  uint8_t scan;
};
constexpr Sequence TerminalSequences[] = {
    {"\x1b[A", 72},   {"\x1b[B", 80},   {"\x1b[C", 77},   {"\x1b[D", 75},   {"\x1b[H", 71},
    {"\x1b[F", 79},   {"\x1bOH", 71},   {"\x1bOF", 79},   {"\x1b[1~", 71},  {"\x1b[4~", 79},
    {"\x1b[5~", 73},  {"\x1b[6~", 81},  {"\x1b[2~", 82},  {"\x1b[3~", 83},  {"\x1bOP", 59},
    {"\x1bOQ", 60},   {"\x1bOR", 61},   {"\x1bOS", 62},   {"\x1b[15~", 63}, {"\x1b[17~", 64},
    {"\x1b[18~", 65}, {"\x1b[19~", 66}, {"\x1b[20~", 67}, {"\x1b[21~", 68},
};
}  // namespace

bool MapSdlKey(int32_t sdlKeycode, Frontend::Key& key) {
  switch (sdlKeycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      key = {13, 0};
      return true;
    case SDLK_ESCAPE:
      key = {27, 0};
      return true;
    case SDLK_BACKSPACE:
      key = {8, 0};
      return true;
    case SDLK_TAB:
      key = {9, 0};
      return true;
    default:
      break;
  }
  for (const Scan& s : ExtendedKeys)
    if (s.sdl == sdlKeycode) {
      key = {0, s.scan};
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
      key = {13, 0};
    else if (c == 127)
      key = {8, 0};
    else
      key = {c, 0};
    return 1;
  }
  bool partial = false;
  for (const Sequence& s : TerminalSequences) {
    std::string seq = s.bytes;
    if (bytes.compare(0, seq.size(), seq) == 0) {
      key = {0, s.scan};
      return seq.size();
    }
    if (seq.compare(0, bytes.size(), bytes) == 0) partial = true;
  }
  if (partial && moreMayFollow) return 0;
  key = {27, 0};  // a lone Esc, or a sequence we do not know: Esc, the rest as typed
  return 1;
}

}  // namespace emu
