// The keyboard through INT 16h and typed lines from standard input through
// INT 21h (so redirection works).
#include "pc/dos/dos_calls.h"
#include "pc/dos/input.h"
#include "pc/runtime.h"

namespace keyboard {

void Key(uint8_t& ascii, uint8_t& scan) {
  Regs r;
  r.ax = 0x0000;
  Intr(0x16, r);
  ascii = r.al();
  scan = r.ah();
}

bool KeyWaiting() {
  Regs r;
  r.ax = 0x0100;
  Intr(0x16, r);
  return (r.flags & 0x40) == 0;  // ZF clear: a key is waiting
}

void Line(ShortString& line) {
  constexpr uint16_t StandardInput = 0;
  uint8_t typed[258];
  uint16_t count = dos::Read(StandardInput, typed, sizeof typed);
  if (count == dos::Refused) RunError(100);
  line = ShortString();
  for (uint16_t i = 0; i < count && typed[i] != 13 && typed[i] != 10; ++i) line.AppendChar(typed[i]);
}

}  // namespace keyboard
