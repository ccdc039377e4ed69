// The common form of the library (ringdemo, pixo, colortest): unchecked
// moves, no retrace waits.
#include "gfx/form.h"

const bool FormChecksMoves = false;

void WaitForRetrace() {}
void WaitForRetraceEnd() {}
