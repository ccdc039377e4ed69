// Run-time errors as both PCs report them: the console line naming the
// code, and the library's cleanup that runs once before the program ends.
#pragma once
#include <stdint.h>

#include "pc/shortstr.h"

// "Runtime error <code>: <what>", the line RunError writes.
ShortString RunErrorLine(uint8_t code);
// Runs the cleanup given to SetErrorCleanup, once: a failure inside the
// cleanup must not run it again.
void RunErrorCleanup();
