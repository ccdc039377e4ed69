// The screen a frontend last handed on (the window's texture, the page's
// canvas), and whether another must be: the changed-screen decision.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <vector>

#include "pc/emu/machine/user_side.h"

namespace emu {

class ShownScreen {
 public:
  static constexpr size_t Bytes = VideoView::Pitch * VideoView::Height;
  ShownScreen() : bytes_(Bytes, 0) {}
  // True when screen (Bytes bytes) must be uploaded: it differs from the
  // last one taken, or nothing is uploaded yet (a black first screen too).
  // The screen is then the one kept.
  bool Take(const uint8_t* screen);
  const uint8_t* Data() const { return bytes_.data(); }
  // What was shown is gone (a new texture, a cleared canvas): the next
  // screen is uploaded whatever it is.
  void Forget() { uploaded_ = false; }

 private:
  std::vector<uint8_t> bytes_;
  bool uploaded_ = false;
};

}  // namespace emu
