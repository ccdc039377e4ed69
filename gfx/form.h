// The two forms of the library differ in fixed choices, set by the one
// form unit a program links: gfx/form_game.cpp or gfx/form_common.cpp.
// Read inside the library only.
#pragma once

// A refused XMS move stops the program (XmsFatalError).
extern const bool FormChecksMoves;
// Present's waits around its copy: for the vertical retrace before it, and
// for the retrace's end after it, so that the display scans each presented
// frame out before another copy replaces it. Both return at once in the
// common form.
void WaitForRetrace();
void WaitForRetraceEnd();
