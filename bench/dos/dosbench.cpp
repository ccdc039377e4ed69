// The library's and the game's slow paths timed on DOS with the BIOS tick
// count (18.2 Hz), for DOSBox at a fixed cycle rate. Prints "name: value".
#ifndef PC_REAL_MODE
#error "the DOS benchmark is a real-mode program"
#endif
#include <stdint.h>

#include "bench/dos/ticks.h"
#include "demos/ring_frame.h"
#include "game/evaluate.h"
#include "gfx/circle.h"
#include "gfx/font.h"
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

// The walk's limit, written by hand apart from the game's code: the same
// tree, a position's leaves and computer wins as 32-bit integers in one
// 64-bit word (the total in the low half), added in one addition. Two of
// three positions are leaves: each call counts its children and
// grandchildren in place, and only grandchildren that are not leaves are
// calls of their own. turn is the side to move next at the position.
inline uint64_t LeafCounts(uint8_t turn, int16_t left) {
  return 1 | static_cast<uint64_t>(turn == 0 ? left == 0 : left != 0) << 32;
}

uint64_t WalkCounts(uint8_t turn, int16_t left) {
  if (left < 4) return LeafCounts(turn, left);
  uint8_t child = turn ^ 1;
  uint64_t counts = 0;
  for (int16_t take = 3; take >= 1; --take) {
    int16_t below = static_cast<int16_t>(left - take);
    if (below < 4) {
      counts += LeafCounts(child, below);
      continue;
    }
    for (int16_t next = 3; next >= 1; --next) {
      int16_t under = static_cast<int16_t>(below - next);
      counts += under < 4 ? LeafCounts(turn, under) : WalkCounts(turn, under);
    }
  }
  return counts;
}

// The take whose share of wins is strictly the largest, ties 1: shares
// compared by cross-multiplying, w3 / t3 > w2 / t2 as w3 * t2 > w2 * t3,
// with no division at all.
uint8_t HandWalkTake(int16_t count) {
  uint64_t wins[4], totals[4];
  for (int16_t take = 3; take >= 1; --take) {
    uint64_t counts = WalkCounts(0, static_cast<int16_t>(count - take));
    wins[take] = counts >> 32;
    totals[take] = static_cast<uint32_t>(counts);
  }
  auto greater = [&](int a, int b) { return wins[a] * totals[b] > wins[b] * totals[a]; };
  if (greater(3, 2) && greater(3, 1)) return 3;
  if (greater(2, 3) && greater(2, 1)) return 2;
  return 1;
}

// What the library moves, counted on the way to the PC: INT 2Fh hands
// out a counting entry in front of the XMS driver's (the library asks for
// the entry again as it loads a picture), and INT 10h counts the bank
// sets; both go on to the driver and the BIOS. The counters change behind
// the compiler's back: volatile.
extern "C" {
volatile uint32_t CountedXmsEntry, CountedMoves, CountedMoveBytes, CountedInt2F, CountedInt10,
    CountedBankSets;
void CountingXmsEntry();
void CountingInt2F();
void CountingInt10();
}
asm(R"(
    .section .text.counting, "ax"
    .globl CountingXmsEntry
CountingXmsEntry:
    cmpb $0x0B, %ah
    jne 1f
    addl $1, %cs:CountedMoves
    pushl %eax
    movl (%si), %eax
    addl %eax, %cs:CountedMoveBytes
    popl %eax
1:  ljmpw *%cs:CountedXmsEntry
    .globl CountingInt2F
CountingInt2F:
    cmpw $0x4310, %ax
    jne 2f
    pushfw
    lcallw *%cs:CountedInt2F
    movw %bx, %cs:CountedXmsEntry
    movw %es, %cs:CountedXmsEntry+2
    movw $CountingXmsEntry, %bx
    pushw %cs
    popw %es
    iretw
2:  ljmpw *%cs:CountedInt2F
    .globl CountingInt10
CountingInt10:
    cmpw $0x4F05, %ax
    jne 3f
    addl $1, %cs:CountedBankSets
3:  ljmpw *%cs:CountedInt10
    .text
)");

// Swaps the far pointer of an interrupt vector with handler.
uint32_t SwapVector(uint8_t number, uint32_t handler) {
  uint32_t old, at = number * 4u;
  asm volatile(
      "cli\n\txorw %%ax, %%ax\n\tmovw %%ax, %%fs\n\tmovl %%fs:(%2), %0\n\t"
      "movl %1, %%fs:(%2)\n\tsti"
      : "=&r"(old)
      : "r"(handler), "r"(at)
      : "ax", "memory");
  return old;
}

uint32_t Here(void (*code)()) { return RealAddress(reinterpret_cast<const void*>(code), 1); }

// Counting costs instructions of its own: only the runs that count go
// through the counters, never the timed ones.
void StartCounting() {
  CountedInt2F = SwapVector(0x2F, Here(CountingInt2F));
  CountedInt10 = SwapVector(0x10, Here(CountingInt10));
  CountedXmsEntry = XmsEntry;
  XmsEntry = Here(CountingXmsEntry);
}

void StopCounting() {
  SwapVector(0x2F, CountedInt2F);
  SwapVector(0x10, CountedInt10);
  XmsEntry = CountedXmsEntry;
}

struct Moved {
  uint32_t moves, bytes, bankSets;
};
Moved MovedNow() { return {CountedMoves, CountedMoveBytes, CountedBankSets}; }

// value / 10^decimals, written with that many decimals.
void Figure(const ShortString& name, uint32_t value, uint8_t decimals) {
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

// What one run of work moves, printed as <figure>_moves, _kb_moved and
// _bank_sets.
template <class Work>
void PrintMoved(const char* figure, Work work) {
  StartCounting();
  Moved before = MovedNow();
  work();
  Moved after = MovedNow();
  StopCounting();
  ShortString name(figure);
  Figure(ShortString(name).Append("_moves"), after.moves - before.moves, 0);
  Figure(ShortString(name).Append("_kb_moved"), (after.bytes - before.bytes) * 10 / 1024, 1);
  Figure(ShortString(name).Append("_bank_sets"), after.bankSets - before.bankSets, 0);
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

// A ratio of two times, with both.
void Ratio(const char* figure, uint32_t work, uint32_t limit) {
  ShortString name(figure);
  Figure(name, work * 100 / limit, 2);
  Figure(ShortString(name).Append("_work_us"), work, 0);
  Figure(ShortString(name).Append("_limit_us"), limit, 0);
}

void Walks() {
  uint8_t take = ChooseComputerMove(23);
  if (HandWalkTake(23) != take) WriteLn("the hand-written walk chose another take");
  uint32_t real6 = MicrosPerRun([](uint32_t) { ChooseComputerMove(23); });
  uint32_t int32 = MicrosPerRun([](uint32_t) { HandWalkTake(23); });
  Figure("dos_move23_s", real6 / 10000, 2);
  Ratio("dos_move23_vs_int32", real6, int32);
}

// One redraw after a movement: the pointer goes back and forth between two
// nearby positions whose squares both cross the end of bank 2 (between
// rows 153 and 154), as on the host.
void PointerRedraw() {
  auto redraw = [](uint32_t run) {
    MouseX = static_cast<uint16_t>(run & 1 ? 300 : 308);
    MouseY = static_cast<uint16_t>(run & 1 ? 140 : 146);
    RefreshPointer();
  };
  uint32_t micros = MicrosPerRun(redraw);
  Figure("dos_pointer_redraw_ms", micros / 10, 2);
  PrintMoved("dos_pointer_redraw_ms", [&redraw] { redraw(1); });
}

void PresentFrame() {
  uint32_t micros = MicrosPerRun([](uint32_t) { Present(); });
  Figure("dos_present_ms", micros / 10, 2);
  PrintMoved("dos_present_ms", [] { Present(); });
}

FontRecord RingFont;

// ringdemo's frame as the program draws it: with its largest circle
// (radius 398), and at the host's slowest radius against its fastest.
void RingFrames(int32_t worst, int32_t best) {
  auto at = [](int32_t radius) { return [radius](uint32_t) { DrawRingFrame(radius, RingFont); }; };
  Figure("dos_ring_frame_ms", MicrosPerRun(at(398)) / 10, 2);
  PrintMoved("dos_ring_frame_ms", [&at] { at(398)(0); });
  if (worst < 0 || best < 0) {
    WriteLn("dos_ring_frame_worst_vs_best: skipped (no radii given)");
    return;
  }
  Ratio("dos_ring_frame_worst_vs_best", MicrosPerRun(at(worst)), MicrosPerRun(at(best)));
  PrintMoved("dos_ring_frame_worst_vs_best", [&] { at(worst)(0); });
  PrintMoved("dos_ring_frame_worst_vs_best_limit", [&] { at(best)(0); });
}

void LoadPicture() {
  bool loaded = true;
  auto load = [&loaded](uint32_t) {
    ImageRecord image{};
    loaded &= LoadPcx("pozadi.pcx", image) == 0;
    FreeImage(image);
  };
  uint32_t micros = MicrosPerRun(load);
  if (!loaded) WriteLn("pozadi.pcx did not load");
  Figure("dos_loadpcx_s", micros / 10000, 2);
  PrintMoved("dos_loadpcx_s", [&load] { load(0); });
}

// The decimal numbers of the command line, -1 for each one missing.
void CommandNumbers(int32_t& first, int32_t& second) {
  uint32_t at = 0x80;  // in the PSP, which a .COM shares its segment with
  asm("" : "+r"(at));  // an address the compiler knows no object at
  const volatile uint8_t* tail = reinterpret_cast<const volatile uint8_t*>(at);
  int32_t* numbers[2] = {&first, &second};
  first = second = -1;
  uint8_t found = 0;
  for (uint8_t i = 1; i <= tail[0] && found < 2; ++i) {
    uint8_t c = tail[i];
    if (c >= '0' && c <= '9') {
      int32_t& n = *numbers[found];
      n = (n < 0 ? 0 : n * 10) + (c - '0');
      if (i == tail[0] || tail[i + 1] < '0' || tail[i + 1] > '9') ++found;
    }
  }
}
}  // namespace

// DOSBENCH [worst radius] [best radius]: the radii of ringdemo's frame the
// host's benchmarks found the slowest and the fastest.
int main() {
  int32_t worst, best;
  CommandNumbers(worst, best);
  if (LoadFont("fixedsys.pcx", RingFont) != 0) {
    WriteLn("the benchmark needs fixedsys.pcx");
    return 1;
  }
  bool useMouse = true;
  if (GfxInit(useMouse) != 0 || !useMouse) {
    WriteLn("the benchmark needs VESA mode 0111h, XMS and a mouse driver");
    return 1;
  }
  Present();
  PointerRedraw();
  PresentFrame();
  RingFrames(worst, best);
  LoadPicture();
  GfxDone();
  Walks();
  return 0;
}
