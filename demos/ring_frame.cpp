// ringdemo's frame, also timed by the benchmarks at every radius.
#include "demos/ring_frame.h"

#include "gfx/circle.h"
#include "gfx/frame.h"

void DrawRingFrame(int32_t radius, const FontRecord& font) {
  FillRect(0, 0, 639, 479, 0);
  DrawText(0, 0, ShortString("r=").AppendDecimal(radius), font, 0xFFFF);
  Circle(319, 239, radius, 0xFFFF);
  Present();
}
