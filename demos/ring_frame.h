// ringdemo's frame: its circle of a radius and the radius in the corner.
#pragma once
#include <stdint.h>

#include "gfx/font.h"

// Clears the frame, writes "r=<radius>" at the top left, draws the white
// circle of the radius about the screen's centre and presents the frame.
void DrawRingFrame(int32_t radius, const FontRecord& font);
