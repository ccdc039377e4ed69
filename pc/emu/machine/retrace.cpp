// The retrace bit of port 3DAh: set in the blanking share of each 60 Hz
// frame of the frontend's clock.
#include "pc/emu/machine/machine.h"

namespace emu {
namespace {
constexpr uint64_t FrameMicros = 16667;   // 60 Hz
constexpr uint64_t RetraceMicros = 1430;  // the blanking share of a frame
}  // namespace

// One clock reading gives the answer and the frontend's moment: the read
// that ends a wait for the retrace's end is the one told retraceEnded.
uint8_t Machine::RetraceStatus() {
  uint64_t now = frontend_ ? frontend_->ClockMicros() : 0;
  bool inRetrace = (now % FrameMicros) >= FrameMicros - RetraceMicros;
  bool ended = retraceSeen_ && !inRetrace;
  retraceSeen_ = inRetrace;
  if (frontend_) frontend_->WholeFrame(ended);
  return inRetrace ? 0x08 : 0x00;
}

}  // namespace emu
