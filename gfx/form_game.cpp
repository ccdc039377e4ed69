// The game's form of the library: checked moves, retrace wait.
#include "gfx/form.h"

const bool FormChecksMoves = true;
const bool FormWaitsForRetrace = true;
