// HARNKEYS.COM, the harness build only: the scripted run's promises to a
// program, checked on DOS. A grey key (E0h, as an enhanced keyboard's BIOS
// may give it) reads as 0, then its scan code; the snapshot taken when the
// key is met puts the VESA window back where the program had it. Ends with
// the line "<n> passed, <m> failed". Events: K 224 72 1.
#include <stdint.h>

#include "gfx/bios.h"
#include "pc/pc.h"
#include "pc/runtime.h"
#include "tests/dos/check_lines.h"

namespace {
uint16_t WindowBank() {
  Regs r;
  r.ax = 0x4F05;
  r.bx = 0x0100;
  Intr(0x10, r);
  return r.dx;
}
}  // namespace

int main() {
  VesaSetMode(0x0111);
  VesaSetWindow(3);
  uint8_t first = ReadKey();  // the snapshot is taken here
  uint16_t bank = WindowBank();
  uint8_t second = ReadKey();
  BiosSetTextMode();
  Check(first == 0 && second == 72, "a grey key reads as 0, then its scan code", first * 256 + second);
  Check(bank == 3, "the snapshot puts the window back", bank);
  CheckSummary();
  return 0;  // check_dos.sh reads the last line
}
