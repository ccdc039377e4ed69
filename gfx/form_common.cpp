// The common form of the library (ringdemo, pixo, colortest): unchecked
// moves, no retrace wait.
#include "gfx/form.h"

const bool FormChecksMoves = false;
const bool FormWaitsForRetrace = false;
