// Key mapping of the window frontend.
#include "pc/emu/frontend/keymap.h"

#include <SDL2/SDL_keycode.h>

#include <algorithm>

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
// A terminal's sequences of the same keys, by their form: CSI or SS3
// ('[' or 'O'), the final byte and, for the "~" forms, the key's number.
// xterm, VT220, rxvt (whose "^", "$" and "@" finals add Ctrl and Shift,
// and whose lower-case arrows are Shift's or Ctrl's) and the Linux console.
struct Sequence {
  char introducer;
  char final;
  int number;  // the "~" forms' key number; 0 for the others, whose numbers are modifiers
  Frontend::Key code;
};
constexpr Sequence TerminalSequences[] = {
    {'[', 'A', 0, DosKeyCode("ArrowUp")},    {'[', 'B', 0, DosKeyCode("ArrowDown")},
    {'[', 'C', 0, DosKeyCode("ArrowRight")}, {'[', 'D', 0, DosKeyCode("ArrowLeft")},
    {'[', 'H', 0, DosKeyCode("Home")},       {'[', 'F', 0, DosKeyCode("End")},
    {'[', 'a', 0, DosKeyCode("ArrowUp")},    {'[', 'b', 0, DosKeyCode("ArrowDown")},
    {'[', 'c', 0, DosKeyCode("ArrowRight")}, {'[', 'd', 0, DosKeyCode("ArrowLeft")},
    {'O', 'A', 0, DosKeyCode("ArrowUp")},    {'O', 'B', 0, DosKeyCode("ArrowDown")},
    {'O', 'C', 0, DosKeyCode("ArrowRight")}, {'O', 'D', 0, DosKeyCode("ArrowLeft")},
    {'O', 'a', 0, DosKeyCode("ArrowUp")},    {'O', 'b', 0, DosKeyCode("ArrowDown")},
    {'O', 'c', 0, DosKeyCode("ArrowRight")}, {'O', 'd', 0, DosKeyCode("ArrowLeft")},
    {'O', 'H', 0, DosKeyCode("Home")},       {'O', 'F', 0, DosKeyCode("End")},
    {'O', 'P', 0, DosKeyCode("F1")},         {'O', 'Q', 0, DosKeyCode("F2")},
    {'O', 'R', 0, DosKeyCode("F3")},         {'O', 'S', 0, DosKeyCode("F4")},
    {'[', 'P', 0, DosKeyCode("F1")},         {'[', 'Q', 0, DosKeyCode("F2")},
    {'[', 'R', 0, DosKeyCode("F3")},         {'[', 'S', 0, DosKeyCode("F4")},
    {'[', '~', 1, DosKeyCode("Home")},       {'[', '~', 2, DosKeyCode("Insert")},
    {'[', '~', 3, DosKeyCode("Delete")},     {'[', '~', 4, DosKeyCode("End")},
    {'[', '~', 5, DosKeyCode("PageUp")},     {'[', '~', 6, DosKeyCode("PageDown")},
    {'[', '~', 7, DosKeyCode("Home")},       {'[', '~', 8, DosKeyCode("End")},
    {'[', '~', 11, DosKeyCode("F1")},        {'[', '~', 12, DosKeyCode("F2")},
    {'[', '~', 13, DosKeyCode("F3")},        {'[', '~', 14, DosKeyCode("F4")},
    {'[', '~', 15, DosKeyCode("F5")},        {'[', '~', 17, DosKeyCode("F6")},
    {'[', '~', 18, DosKeyCode("F7")},        {'[', '~', 19, DosKeyCode("F8")},
    {'[', '~', 20, DosKeyCode("F9")},        {'[', '~', 21, DosKeyCode("F10")},
};
// The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
constexpr Frontend::Key ConsoleFunctionKeys[] = {DosKeyCode("F1"), DosKeyCode("F2"), DosKeyCode("F3"),
                                                 DosKeyCode("F4"), DosKeyCode("F5")};
constexpr unsigned char Esc = 0x1b;
constexpr size_t LongestSequence = 32;  // a longer one is no key's: dropped

TerminalKey Key(size_t used, Frontend::Key code) { return {used, true, code}; }
TerminalKey Dropped(size_t used) { return {used, false, {}}; }
TerminalKey Incomplete() { return {}; }

// A plain byte: Enter from CR or LF, Backspace from DEL, others as they are.
TerminalKey PlainByte(unsigned char c) {
  if (c == '\n' || c == '\r') return Key(1, DosKeyCode("Enter"));
  if (c == 127) return Key(1, DosKeyCode("Backspace"));
  return Key(1, {c, 0});
}

// The key of a complete CSI or SS3 sequence, by its first parameter (its
// key number) and final byte; the modifiers after ';' do not matter.
TerminalKey Known(char introducer, const std::string& parameters, char final, size_t used) {
  // Keys send digits and ';' only: a private marker (ESC [ ? ...) or an
  // intermediate byte is some report or other, no key.
  if (parameters.find_first_not_of("0123456789;") != std::string::npos) return Dropped(used);
  int number = 0;
  for (size_t i = 0; i < parameters.size() && parameters[i] != ';'; ++i)
    number = std::min(number * 10 + (parameters[i] - '0'), 1000);
  bool tilde = final == '~' || final == '^' || final == '$' || final == '@';
  if (tilde)
    final = '~';
  else
    number = 0;  // ESC [ 1 ; 5 C and ESC O 5 C: the key is C's, the number a modifier's
  for (const Sequence& s : TerminalSequences)
    if (s.introducer == introducer && s.final == final && s.number == number) return Key(used, s.code);
  return Dropped(used);
}

// A CSI (ESC [) or SS3 (ESC O) sequence at bytes[0]: parameter bytes, then
// a final byte. Input that breaks the form ends the sequence before it.
TerminalKey ControlSequence(const std::string& bytes, bool moreMayFollow) {
  char introducer = bytes[1];
  if (introducer == '[' && bytes.size() > 2 && bytes[2] == '[') {  // the Linux console's
    if (bytes.size() == 3) return moreMayFollow ? Incomplete() : Dropped(3);
    unsigned char c = static_cast<unsigned char>(bytes[3]);
    if (c >= 'A' && c <= 'E') return Key(4, ConsoleFunctionKeys[c - 'A']);
    return c >= 0x20 && c < 0x7f ? Dropped(4) : Dropped(3);
  }
  for (size_t at = 2; at < bytes.size() && at < LongestSequence; ++at) {
    unsigned char c = static_cast<unsigned char>(bytes[at]);
    if (c >= 0x20 && c <= 0x3f && c != '$') continue;  // parameters and intermediates
    if (c >= 0x24 && c <= 0x7e)
      return Known(introducer, bytes.substr(2, at - 2), static_cast<char>(c), at + 1);
    return Dropped(at);  // a control byte (another Esc, say) starts afresh
  }
  if (bytes.size() >= LongestSequence) return Dropped(LongestSequence);
  return moreMayFollow ? Incomplete() : Dropped(bytes.size());
}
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

TerminalKey DecodeTerminalKey(const std::string& bytes, bool moreMayFollow) {
  if (bytes.empty()) return Incomplete();
  unsigned char c = static_cast<unsigned char>(bytes[0]);
  if (c != Esc) return PlainByte(c);
  if (bytes.size() == 1) return moreMayFollow ? Incomplete() : Key(1, DosKeyCode("Escape"));
  if (bytes[1] == '[' || bytes[1] == 'O') return ControlSequence(bytes, moreMayFollow);
  if (static_cast<unsigned char>(bytes[1]) != Esc) return Dropped(2);  // Alt and a key: no DOS key
  // Alt and a key that is a sequence itself (rxvt's Alt+Up: ESC ESC [ A);
  // two Esc bytes and nothing after them are two Esc keys.
  TerminalKey inner = DecodeTerminalKey(bytes.substr(1), moreMayFollow);
  if (inner.used == 0 || inner.used == 1) return inner.used == 0 ? inner : Key(1, DosKeyCode("Escape"));
  inner.used += 1;
  return inner;
}

void TerminalKeys::Add(const std::string& bytes, Clock::time_point now, std::deque<Frontend::Key>& keys) {
  if (pending_.empty()) startedAt_ = now;
  pending_ += bytes;
  while (!pending_.empty()) {
    TerminalKey decoded = DecodeTerminalKey(pending_, now - startedAt_ < EscWait);
    if (decoded.used == 0) break;
    if (decoded.isKey) keys.push_back(decoded.key);
    pending_.erase(0, decoded.used);
    startedAt_ = now;
  }
}

std::string TerminalKeys::TakePending() {
  std::string bytes;
  bytes.swap(pending_);
  return bytes;
}

}  // namespace emu
