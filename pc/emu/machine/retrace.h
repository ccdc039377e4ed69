// The retrace status port (3DAh): bit 3 is set in the blanking share of
// each 60 Hz frame of the frontend's clock.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include "pc/emu/machine/user_side.h"

namespace emu {

class RetracePort {
 public:
  // A read of the port at the frontend's clock (none: time stands at 0).
  // The read that ends a wait for the retrace's end is the one that tells
  // the frontend so, with the screen offered as a whole frame at each read.
  uint8_t Read(Frontend* frontend);

 private:
  bool seen_ = false;  // the last read saw the retrace
};

}  // namespace emu
