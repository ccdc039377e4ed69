// colortest: four colour gradients, computed pixel by pixel through the
// frame's window cache, one picture per key press.
#include <stdint.h>

#include "demos/gradients.h"
#include "gfx/frame.h"
#include "gfx/gfxinit.h"
#include "pc/runtime.h"

int main() {
  bool useMouse = false;
  if (GfxInit(useMouse) != 0) {
    WriteLn("doslo k chybe pri inicializaci grafiky...");
    return 0;
  }
  for (uint8_t picture = 1; picture <= 4; ++picture) {
    DrawGradient(picture);
    Present();
    ReadKey();
  }
  GfxDone();
  return 0;
}
