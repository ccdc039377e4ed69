// The game's form of the library: checked moves, retrace waits.
#include "gfx/bios.h"
#include "gfx/form.h"

const bool FormChecksMoves = true;

void WaitForRetrace() {
  while (!RetraceActive()) {
  }
}

void WaitForRetraceEnd() {
  while (RetraceActive()) {
  }
}
