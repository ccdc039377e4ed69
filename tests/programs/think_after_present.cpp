// A program of the window tests, in the game's form: it presents one red
// frame and then computes without calling the PC, as velmork presents the
// computer's turn and then thinks. The test ends it.
#include <unistd.h>

#include "gfx/frame.h"
#include "gfx/gfxinit.h"

int main() {
  GfxInit();
  FillRect(0, 0, 639, 479, 0xF800);
  Present();
  for (;;) sleep(1);  // a think that never ends and never calls the PC
}
