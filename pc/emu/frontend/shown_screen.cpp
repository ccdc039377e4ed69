// The screen a frontend last handed on, and whether another must be.
#include "pc/emu/frontend/shown_screen.h"

#include <cstring>

namespace emu {

bool ShownScreen::Take(const uint8_t* screen) {
  if (uploaded_ && std::memcmp(screen, bytes_.data(), Bytes) == 0) return false;
  std::memcpy(bytes_.data(), screen, Bytes);
  uploaded_ = true;
  return true;
}

}  // namespace emu
