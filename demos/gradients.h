// colortest's four gradients, drawn pixel by pixel through the frame's
// window cache.
#pragma once
#include <stdint.h>

// Picture 1 to 4 into the frame, row by row, each row left to right.
void DrawGradient(uint8_t picture);
