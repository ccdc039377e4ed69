// Pointer positions of a frontend's screen in the mouse driver's ranges,
// shared by the window and the web page.
#include "pc/emu/frontend/pointer_scale.h"

namespace emu {

int32_t ScaleToRange(int32_t position, int32_t screenSize, int32_t low, int32_t high) {
  if (position < 0) position = 0;
  if (position >= screenSize) position = screenSize - 1;
  int64_t span = static_cast<int64_t>(high) - low + 1;
  return static_cast<int32_t>(low + position * span / screenSize);
}

}  // namespace emu
