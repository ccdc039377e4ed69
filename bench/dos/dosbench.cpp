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
#include "pc/dos.h"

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

void Walks() {
  uint32_t start = NextTick();
  uint8_t take = ChooseComputerMove(23);
  uint32_t real6 = Ticks() - start;
  const uint8_t limitRuns = 4;
  start = NextTick();
  for (uint8_t i = 0; i < limitRuns; ++i)
    if (ChooseComputerMoveWith<Int32Arithmetic>(23) != take) WriteLn("the integer walk chose another take");
  uint32_t int32 = Ticks() - start;
  Figure("dos_move23_s", TickMicros(real6) / 10000, 2);
  Figure("dos_move23_vs_int32", real6 * limitRuns * 100 / int32, 2);
  Figure("dos_move23_vs_int32_work_us", TickMicros(real6), 0);
  Figure("dos_move23_vs_int32_limit_us", TickMicros(int32) / limitRuns, 0);
}

// One redraw after a movement: the pointer goes back and forth between two
// nearby positions whose squares both cross the end of bank 2 (between
// rows 153 and 154), as on the host.
void PointerRedraw() {
  const uint16_t redraws = 400;
  uint32_t start = NextTick();
  for (uint16_t i = 0; i < redraws; ++i) {
    MouseX = static_cast<uint16_t>(i & 1 ? 300 : 308);
    MouseY = static_cast<uint16_t>(i & 1 ? 140 : 146);
    RefreshPointer();
  }
  uint32_t elapsed = Ticks() - start;
  Figure("dos_pointer_redraw_ms", TickMicros(elapsed) / redraws / 10, 2);
}

// One of ringdemo's frames with its largest circle, the pointer in a
// corner: the screen cleared, the circle of radius 398 about the centre,
// the frame presented.
void RingFrame() {
  const uint8_t frames = 8;
  uint32_t start = NextTick();
  for (uint8_t i = 0; i < frames; ++i) {
    FillRect(0, 0, 639, 479, 0);
    Circle(319, 239, 398, 0xFFFF);
    Present();
  }
  uint32_t elapsed = Ticks() - start;
  Figure("dos_ring_frame_ms", TickMicros(elapsed) / frames / 10, 2);
}

void LoadPicture() {
  ImageRecord image{};
  uint32_t start = NextTick();
  uint8_t result = LoadPcx("pozadi.pcx", image);
  uint32_t elapsed = Ticks() - start;
  if (result != 0) WriteLn("pozadi.pcx did not load");
  FreeImage(image);
  Figure("dos_loadpcx_s", TickMicros(elapsed) / 10000, 2);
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
