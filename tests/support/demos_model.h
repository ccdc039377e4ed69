// Models of colortest's, ringdemo's and pixo's frames, from the rules of
// the programs and the independent screen model.
#pragma once
#include "tests/support/reference_screen.h"

namespace demos_model {
// colortest's picture (1..4) at (x, y): its gradient of channel levels.
uint16_t Gradient(int picture, int x, int y);
// ringdemo's frame for a radius, with the arrow at the pointer unless no mouse.
reference::Screen RingFrame(int radius, int pointerX, int pointerY, bool arrow = true);
// pixo's frame of the key loop: the picture at (left, top) over the red
// rectangle and the black circle, the arrow at the pointer.
reference::Screen ViewerFrame(const reference::Picture& picture, int left, int top, int pointerX = 320,
                              int pointerY = 100);
const reference::Picture& Landscape();  // data/krajina.pcx
}  // namespace demos_model
