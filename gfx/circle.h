// Circle outlines with integer arithmetic only.
#pragma once
#include <stdint.h>

#include "gfx/frame.h"

// The radius's absolute value is used; radii up to 46340.
void Circle(int32_t cx, int32_t cy, int32_t r, Color colour);

// --- Inside the library only ---
// The smallest d >= 0 with d * d >= value; 0 for value <= 0.
int32_t CeilSqrt(int32_t value);
