// The library's and the game's slow paths timed on DOS with the BIOS tick
// count (18.2 Hz), for DOSBox at a fixed cycle rate. Prints "name: value".
#ifndef PC_REAL_MODE
#error "the DOS benchmark is a real-mode program"
#endif
#include <stdint.h>

#include "bench/dos/ticks.h"
#include "game/evaluate.h"
#include "game/evaluate_walk.h"
#include "gfx/circle.h"
#include "gfx/frame.h"
#include "gfx/gfxinit.h"
#include "gfx/pcx.h"
#include "gfx/pointer.h"
#include "pc/runtime.h"

namespace {
// Waits for the next tick, so that a timing starts at a tick's edge.
uint32_t NextTick() {
  uint32_t start = Ticks();
  uint32_t now;
  while ((now = Ticks()) == start) {
  }
  return now;
}

// The walk's limit: the same counts as 32-bit integers, both in one word
// as the game's (one addition adds both, a position hands back one value,
// the quicker here than a pair); a quotient in units of 1/1024, enough to
// choose among the shares.
struct Int32Arithmetic {
  typedef uint64_t Counts;  // the total in the low half, the wins in the high
  typedef int32_t Share;
  static constexpr bool LeavesInPlace = true;  // as the game's counts
  static constexpr bool ChildrenInPlace = true;
  static Counts NoCounts() { return 0; }
  static Counts LeafCounts(bool win) { return 1 | static_cast<uint64_t>(win) << 32; }
  static Counts Add(Counts a, Counts b) { return a + b; }
  static Share ShareOf(Counts c) { return static_cast<int32_t>(c >> 32) * 1024 / static_cast<int32_t>(c); }
  static bool Greater(Share a, Share b) { return a > b; }
};

// value / 10^decimals, written with that many decimals.
void Figure(const char* name, uint32_t value, uint8_t decimals) {
  uint32_t scale = 1;
  for (uint8_t i = 0; i < decimals; ++i) scale *= 10;
  ShortString line(name);
  line.Append(": ").AppendDecimal(static_cast<int32_t>(value / scale));
  if (decimals > 0) line.Append(".");
  uint32_t fraction = value % scale;
  for (uint32_t digit = scale / 10; digit > 0; digit /= 10) {
    line.AppendChar(static_cast<uint8_t>('0' + fraction / digit));
    fraction %= digit;
  }
  WriteLn(line);
}

// Microseconds a run of work takes, from as many runs as fill at least two
// seconds: a tick is 55 ms, so a timing of a few ticks could be a third
// off, of 36 or more under 3 %. work is given the run's number.
template <class Work>
uint32_t MicrosPerRun(Work work) {
  const uint32_t minimumTicks = 36;
  uint32_t start = NextTick(), runs = 0, elapsed;
  do work(runs++);
  while ((elapsed = Ticks() - start) < minimumTicks);
  return TickMicros(elapsed) / runs;
}

void Walks() {
  uint8_t take = ChooseComputerMove(23);
  uint32_t real6 = MicrosPerRun([](uint32_t) { ChooseComputerMove(23); });
  uint32_t int32 = MicrosPerRun([take](uint32_t) {
    if (ChooseComputerMoveWith<Int32Arithmetic>(23) != take) WriteLn("the integer walk chose another take");
  });
  Figure("dos_move23_s", real6 / 10000, 2);
  Figure("dos_move23_vs_int32", real6 / (int32 / 100), 2);
  Figure("dos_move23_vs_int32_work_us", real6, 0);
  Figure("dos_move23_vs_int32_limit_us", int32, 0);
}

// One redraw after a movement: the pointer goes back and forth between two
// nearby positions whose squares both cross the end of bank 2 (between
// rows 153 and 154), as on the host.
void PointerRedraw() {
  uint32_t micros = MicrosPerRun([](uint32_t run) {
    MouseX = static_cast<uint16_t>(run & 1 ? 300 : 308);
    MouseY = static_cast<uint16_t>(run & 1 ? 140 : 146);
    RefreshPointer();
  });
  Figure("dos_pointer_redraw_ms", micros / 10, 2);
}

// One of ringdemo's frames with its largest circle, drawn as ringdemo draws
// a frame but for its line of text: the screen cleared, the circle of
// radius 398 about the centre, the frame presented (the pointer wherever
// the driver has it).
void RingFrame() {
  uint32_t micros = MicrosPerRun([](uint32_t) {
    FillRect(0, 0, 639, 479, 0);
    Circle(319, 239, 398, 0xFFFF);
    Present();
  });
  Figure("dos_ring_frame_ms", micros / 10, 2);
}

void LoadPicture() {
  bool loaded = true;
  uint32_t micros = MicrosPerRun([&loaded](uint32_t) {
    ImageRecord image{};
    loaded &= LoadPcx("pozadi.pcx", image) == 0;
    FreeImage(image);
  });
  if (!loaded) WriteLn("pozadi.pcx did not load");
  Figure("dos_loadpcx_s", micros / 10000, 2);
}
}  // namespace

int main() {
  bool useMouse = true;
  if (GfxInit(useMouse) != 0 || !useMouse) {
    WriteLn("the benchmark needs VESA mode 0111h, XMS and a mouse driver");
    return 1;
  }
  Present();
  PointerRedraw();
  RingFrame();
  LoadPicture();
  GfxDone();
  Walks();
  return 0;
}
