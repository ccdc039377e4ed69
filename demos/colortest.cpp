// colortest: four colour gradients, computed pixel by pixel through the
// frame's window cache, one picture per key press.
#include <stdint.h>

#include "demos/gradients.h"
#include "gfx/frame.h"
#include "gfx/gfxinit.h"
#include "pc/runtime.h"

// The line of a failed start; on DOS the start-up writes it too when the
// processor is not a 386.
extern "C" const char ProgramFailureLine[] = "doslo k chybe pri inicializaci grafiky...";

int main() {
  bool useMouse = false;
  if (GfxInit(useMouse) != 0) {
    WriteLn(ProgramFailureLine);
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
