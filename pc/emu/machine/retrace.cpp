// The retrace bit of port 3DAh: set in the blanking share of each 60 Hz
// frame of the frontend's clock.
#include "pc/emu/machine/machine.h"

namespace emu {
namespace {
constexpr uint64_t FrameMicros = 16667;   // 60 Hz
constexpr uint64_t RetraceMicros = 1430;  // the blanking share of a frame
}  // namespace

uint8_t Machine::RetraceStatus() {
  if (frontend_) frontend_->WholeFrame();
  uint64_t now = frontend_ ? frontend_->ClockMicros() : 0;
  return (now % FrameMicros) >= FrameMicros - RetraceMicros ? 0x08 : 0x00;
}

}  // namespace emu
