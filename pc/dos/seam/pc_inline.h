// The calls made for every pixel, inline on a real PC: VideoPeek and
// VideoPoke through GS at A000h, the video runs as string moves,
// BlockPoke through GS at the block, FarCall through its thunk in
// interrupts.S and FarCallDsSi straight to the driver's entry.
#pragma once
#ifndef PC_REAL_MODE
#error "pc/dos is the real-mode platform; the host build uses pc/emu"
#endif
#include <stdint.h>

#include "pc/pc.h"

// Video memory is always at A000h: the window holds nothing.
struct ScreenWindow {};

inline ScreenWindow SelectedWindow() { return {}; }

inline uint16_t VideoPeek(uint16_t offset) {
  uint16_t value;
  asm volatile("movw %2, %%gs\n\tmovw %%gs:(%1), %0"
               : "=r"(value)
               : "r"(static_cast<uint32_t>(offset)), "r"(uint16_t{0xA000})
               : "memory");
  return value;
}

inline void VideoPoke(uint16_t offset, uint16_t value) {
  asm volatile("movw %2, %%gs\n\tmovw %0, %%gs:(%1)"
               :
               : "r"(value), "r"(static_cast<uint32_t>(offset)), "r"(uint16_t{0xA000})
               : "memory");
}

// A run is one string move: from GS at A000h into the program's data (ES),
// or from there into video memory through ES, which is put back after.
inline void VideoReadRun(ScreenWindow, uint16_t offset, uint16_t* to, uint16_t count) {
  uint32_t from = offset, words = count;
  asm volatile("movw %3, %%gs\n\trep movsw %%gs:(%%si), %%es:(%%di)"
               : "+S"(from), "+D"(to), "+c"(words)
               : "r"(uint16_t{0xA000})
               : "memory");
}

inline void VideoWriteRun(ScreenWindow, uint16_t offset, const uint16_t* from, uint16_t count) {
  uint32_t to = offset, words = count;
  asm volatile("pushw %%es\n\tmovw %3, %%es\n\trep movsw\n\tpopw %%es"
               : "+S"(from), "+D"(to), "+c"(words)
               : "r"(uint16_t{0xA000})
               : "memory");
}

inline void BlockPoke(void* block, uint16_t offset, uint16_t value) {
  uint16_t segment = static_cast<uint16_t>(reinterpret_cast<uint32_t>(block) >> 16);
  asm volatile("movw %2, %%gs\n\tmovw %0, %%gs:(%1)"
               :
               : "r"(value), "r"(static_cast<uint32_t>(offset)), "r"(segment)
               : "memory");
}

// FarCall's thunk (interrupts.S): registers in and out, DS:SI in ESI and
// ES:DI in EDI, the flags back in the high word of EAX.
extern "C" void pc_far_call();

__attribute__((always_inline)) inline void FarCall(uint32_t entry, Regs& r) {
  uint32_t ax = r.ax, bx = r.bx, cx = r.cx, dx = r.dx;
  uint32_t dsSi = (static_cast<uint32_t>(r.ds) << 16) | r.si;
  uint32_t esDi = (static_cast<uint32_t>(r.es) << 16) | r.di;
  asm volatile("pushl %[entry]\n\tcalll pc_far_call"
               : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "+S"(dsSi), "+D"(esDi)
               : [entry] "g"(entry)
               : "cc", "memory");
  r.ax = static_cast<uint16_t>(ax);
  r.flags = static_cast<uint16_t>(ax >> 16);
  r.bx = static_cast<uint16_t>(bx);
  r.cx = static_cast<uint16_t>(cx);
  r.dx = static_cast<uint16_t>(dx);
  r.si = static_cast<uint16_t>(dsSi);
  r.di = static_cast<uint16_t>(esDi);
  r.es = static_cast<uint16_t>(esDi >> 16);
}

// Straight to the entry, pushed on the stack with EBP below it (the
// compiler may hold a value in EBP; a driver need not keep it): DS from the
// high word of ESI, then DS and ES the program's (SS) again in case the
// driver left ES changed.
__attribute__((always_inline)) inline FarAnswer FarCallDsSi(uint32_t entry, uint16_t ax, uint32_t dsSi) {
  uint32_t a = ax, b, c = entry;  // the entry goes on the stack from ECX
  asm volatile(
      "pushl %%ebp\n\tpushl %%ecx\n\t"
      "pushl %%esi\n\tpopw %%si\n\tpopw %%ds\n\t"
      "lcallw *%%ss:(%%esp)\n\t"
      "popl %%ecx\n\tpopl %%ebp\n\t"
      "pushw %%ss\n\tpopw %%ds\n\tpushw %%ss\n\tpopw %%es"
      : "+a"(a), "=b"(b), "+S"(dsSi), "+c"(c)
      :
      : "edx", "edi", "cc", "memory");
  return {static_cast<uint16_t>(a), static_cast<uint16_t>(b)};
}
