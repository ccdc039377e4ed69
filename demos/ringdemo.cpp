// ringdemo: a white circle around the screen's centre through the mouse
// pointer, with its radius written in the corner, until a key is pressed.
#include <stdint.h>

#include "demos/exponent_text.h"
#include "demos/ring_frame.h"
#include "demos/ring_radius.h"
#include "gfx/font.h"
#include "gfx/frame.h"
#include "gfx/gfxinit.h"
#include "gfx/pointer.h"
#include "pc/runtime.h"

namespace {
FontRecord Font;

void DrawFrame() {
  int64_t dx = static_cast<int64_t>(static_cast<uint16_t>(PointerX)) - 319;
  int64_t dy = static_cast<int64_t>(static_cast<uint16_t>(PointerY)) - 239;
  uint64_t a = static_cast<uint64_t>(dx * dx), b = static_cast<uint64_t>(dy * dy);
  DrawRingFrame(RingRadius(a, b), Font);
}
}  // namespace

int main() {
  if (LoadFont("fixedsys.pcx", Font) != 0) {
    WriteLn("Soubor s grafickym fontem nebyl nalezen, ci ma nespravnou velikost.");
    WriteLn("fixedsys.pcx");
    return 0;
  }
  WriteLn("Graficky font 1 byl nahran do pameti...");
  bool useMouse = true;
  uint8_t result = GfxInit(useMouse);
  if (result != 0) {
    WriteLn(ShortString("chyba pri inicializaci grafiky,.. (").Append(ExponentText(result)).Append(")"));
    ReadKey();
    return 0;
  }
  while (!KeyPressed()) DrawFrame();
  if (ReadKey() == 0) ReadKey();  // the ending key, so that it does not reach the command line
  GfxDone();
  return 0;
}
