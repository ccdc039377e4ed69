// The calls made for every pixel, inline on a real PC: VideoPeek and
// VideoPoke through GS at A000h, the video runs as string moves,
// BlockPoke through GS at the block, and FarCall straight into its entry
// in interrupts.S.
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

extern "C" void pc_far_call(Regs* r, uint32_t entry);

__attribute__((always_inline)) inline void FarCall(uint32_t entry, Regs& r) { pc_far_call(&r, entry); }
