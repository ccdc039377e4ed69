// ringdemo: a white circle around the screen's centre through the mouse
// pointer, with its radius written in the corner, until a key is pressed.
#include <stdint.h>

#include "demos/exponent_text.h"
#include "gfx/circle.h"
#include "gfx/font.h"
#include "gfx/frame.h"
#include "gfx/gfxinit.h"
#include "gfx/pointer.h"
#include "pc/dos.h"

namespace {
FontRecord Font;

// The distance's square root, truncated toward zero.
int32_t Radius(double a, double b) { return static_cast<int32_t>(__builtin_sqrt(a + b)); }

void DrawFrame() {
  FillRect(0, 0, 639, 479, 0);
  double dx = static_cast<double>(static_cast<uint16_t>(PointerX)) - 319;
  double dy = static_cast<double>(static_cast<uint16_t>(PointerY)) - 239;
  double a = dx * dx, b = dy * dy;
  DrawText(0, 0, ShortString("r=").AppendDecimal(Radius(a, b)), Font, 0xFFFF);
  Circle(319, 239, Radius(a, b), 0xFFFF);
  Present();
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
  double result = GfxInit(useMouse);
  if (result != 0) {
    WriteLn(ShortString("chyba pri inicializaci grafiky,.. (").Append(ExponentText(result)).Append(")"));
    ReadKey();
    return 0;
  }
  while (!KeyPressed()) DrawFrame();
  GfxDone();
  return 0;
}
