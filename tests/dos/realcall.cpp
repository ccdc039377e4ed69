// A test program for DOS: the port's real-mode calls checked directly,
// against stand-ins of a few bytes each, where the library's callers and
// the DOSes' drivers happen not to show a fault. It ends with the line
// "<n> passed, <m> failed".
#include <stdint.h>

#include "pc/pc.h"
#include "pc/runtime.h"
#include "tests/dos/check_lines.h"

namespace {
// Stand-ins for a driver's entry and an interrupt handler, as machine code
// in the program's one segment (CS is DS).
uint8_t setsCarry[] = {0xF9, 0xCB};              // stc; retf
uint8_t clearsCarry[] = {0xF8, 0xCB};            // clc; retf
uint8_t setsZero[] = {0x31, 0xC0, 0xCB};         // xor ax, ax; retf
uint8_t changesEs[] = {0x6A, 0x00, 0x07, 0xCB};  // push 0; pop es; retf
uint8_t givesItsFlags[] = {0x9C, 0x58, 0xCF};    // pushf; pop ax; iret
constexpr uint16_t Carry = 0x0001, Zero = 0x0040, Trap = 0x0100, Interrupts = 0x0200;

uint32_t Entry(uint8_t* code) { return RealAddress(code, 1); }

uint16_t Es() {
  uint16_t es;
  asm volatile("movw %%es, %0" : "=r"(es));
  return es;
}

uint16_t Ds() {
  uint16_t ds;
  asm volatile("movw %%ds, %0" : "=r"(ds));
  return ds;
}

uint16_t Flags() {
  uint16_t flags;
  asm volatile("pushfw\n\tpopw %0" : "=r"(flags));
  return flags;
}

uint16_t FarWord(uint16_t segment, uint16_t offset) {
  uint16_t value;
  asm volatile("movw %1, %%fs\n\tmovw %%fs:(%2), %0"
               : "=r"(value)
               : "r"(segment), "r"(static_cast<uint32_t>(offset))
               : "memory");
  return value;
}

// The driver's flags come back with FarCall: its carry either way, and its
// zero flag.
void FarCallGivesTheDriversFlags() {
  Regs r;
  FarCall(Entry(setsCarry), r);
  Check((r.flags & Carry) != 0, "a driver's carry set comes back", r.flags);
  r = Regs();
  r.flags = Carry;
  FarCall(Entry(clearsCarry), r);
  Check((r.flags & Carry) == 0, "a driver's carry cleared comes back", r.flags);
  r = Regs();
  r.ax = 7;
  FarCall(Entry(setsZero), r);
  Check((r.flags & Zero) != 0 && r.ax == 0, "a driver's zero flag comes back", r.flags);
}

// A driver may leave ES changed: after either call it is the program's.
void EsIsTheCallersAfterTheCalls() {
  uint16_t ds = Ds();
  FarCallDsSi(Entry(changesEs), 0x0B00, RealAddress(setsCarry, 1));
  Check(Es() == ds, "ES is the caller's after the per-pixel move's call", Es());
  Regs r;
  FarCall(Entry(changesEs), r);
  Check(Es() == ds, "ES is the caller's after FarCall", Es());
  Check(r.es == 0, "FarCall answers the driver's ES", r.es);
}

// INT n through the port runs the handler as INT would: interrupts and
// single-stepping off in it, the caller's flags back after its IRET.
void IntrRunsTheHandlerWithInterruptsOff() {
  constexpr uint8_t Vector = 0x66;  // one of the vectors left to user programs
  Regs r;
  r.ax = static_cast<uint16_t>(0x3500 | Vector);
  Intr(0x21, r);
  uint16_t oldSegment = r.es, oldOffset = r.bx;
  uint32_t handler = Entry(givesItsFlags);
  r = Regs();
  r.ax = static_cast<uint16_t>(0x2500 | Vector);
  r.ds = static_cast<uint16_t>(handler >> 16);
  r.dx = static_cast<uint16_t>(handler);
  Intr(0x21, r);
  asm volatile("sti");
  r = Regs();
  Intr(Vector, r);
  Check((r.ax & Interrupts) == 0, "the handler runs with interrupts off", r.ax);
  Check((r.ax & Trap) == 0, "the handler runs without single-stepping", r.ax);
  Check((Flags() & Interrupts) != 0, "interrupts are on again after the handler", Flags());
  r = Regs();
  r.ax = static_cast<uint16_t>(0x2500 | Vector);
  r.ds = oldSegment;
  r.dx = oldOffset;
  Intr(0x21, r);
}

// GetMem asks DOS for whole paragraphs, rounded up: its memory control
// block, the paragraph before the block, holds the size given.
void GetMemRoundsTheParagraphsUp() {
  struct Case {
    uint16_t bytes, paragraphs;
  } cases[] = {{1, 1}, {16, 1}, {17, 2}, {32767, 2048}, {32768, 2048}};
  for (const Case& c : cases) {
    void* block = GetMem(c.bytes);
    uint16_t segment = static_cast<uint16_t>(reinterpret_cast<uint32_t>(block) >> 16);
    uint16_t size = FarWord(static_cast<uint16_t>(segment - 1), 3);
    Check(size == c.paragraphs,
          c.bytes == 17 ? "GetMem of 17 bytes holds 2 paragraphs"
                        : "GetMem holds its bytes in whole paragraphs",
          size);
    FreeMem(block, c.bytes);
  }
}
}  // namespace

int main() {
  FarCallGivesTheDriversFlags();
  EsIsTheCallersAfterTheCalls();
  IntrRunsTheHandlerWithInterruptsOff();
  GetMemRoundsTheParagraphsUp();
  return CheckSummary();
}
