// The retrace bit of port 3DAh, from the frontend's clock.
#include "pc/emu/machine/retrace.h"

namespace emu {
namespace {
constexpr uint64_t FrameMicros = 16667;   // 60 Hz
constexpr uint64_t RetraceMicros = 1430;  // the blanking share of a frame
}  // namespace

// One clock reading gives the answer and the frontend's moment.
uint8_t RetracePort::Read(Frontend* frontend) {
  uint64_t now = frontend ? frontend->ClockMicros() : 0;
  bool inRetrace = (now % FrameMicros) >= FrameMicros - RetraceMicros;
  bool ended = seen_ && !inRetrace;
  seen_ = inRetrace;
  if (frontend) frontend->WholeFrame(ended);
  return inRetrace ? 0x08 : 0x00;
}

}  // namespace emu
