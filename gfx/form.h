// The two forms of the library differ in two fixed choices, set by the one
// form unit a program links: gfx/form_game.cpp or gfx/form_common.cpp.
// Read inside the library only.
#pragma once

// A refused XMS move stops the program (XmsFatalError).
extern const bool FormChecksMoves;
// Present waits for the vertical retrace before it copies.
extern const bool FormWaitsForRetrace;
