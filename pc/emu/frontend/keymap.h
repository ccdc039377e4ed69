// DOS key codes for the window frontend: SDL keys and the byte sequences of
// a terminal in raw mode, decoded as they arrive. Tested without a display.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <chrono>
#include <deque>
#include <string>

#include "pc/emu/machine/user_side.h"

namespace emu {

// A key pressed in the window that has no text of its own (Enter, Esc,
// arrows, F1..F10, ...). False for keys that arrive as text or not at all.
bool MapSdlKey(int32_t sdlKeycode, Frontend::Key& key);
// Printable ASCII typed in the window (Shift applied by the system).
bool MapSdlText(const char* utf8, Frontend::Key& key);

// The first key of a raw terminal's input. A sequence (CSI, SS3, the Linux
// console's ESC [ [ A, Alt's ESC and a byte) is read whole: one the key
// table knows is its DOS key, its modifiers dropped; any other is dropped
// whole (isKey false). used is 0 while bytes hold only the start of one and
// more may follow; with no more to come, a lone Esc is the Esc key.
struct TerminalKey {
  size_t used = 0;
  bool isKey = false;
  Frontend::Key key;
};
TerminalKey DecodeTerminalKey(const std::string& bytes, bool moreMayFollow);

// A raw terminal's bytes as they arrive, turned into keys. A started
// sequence is given EscWait for the rest: a lone Esc is a key once that
// much time has passed with nothing after it.
class TerminalKeys {
 public:
  typedef std::chrono::steady_clock Clock;
  static constexpr Clock::duration EscWait = std::chrono::milliseconds(40);

  // Bytes read at now; the keys they complete go to keys.
  void Add(const std::string& bytes, Clock::time_point now, std::deque<Frontend::Key>& keys);
  // The bytes not yet decoded, taken out (typed ahead of a line).
  std::string TakePending();

 private:
  std::string pending_;
  Clock::time_point startedAt_;  // when the first of pending_ arrived
};

}  // namespace emu
