// The calls made for every pixel, inline on a real PC: VideoPeek and
// VideoPoke through GS at A000h, BlockPoke through GS at the block, and
// FarCall straight into its entry in interrupts.S.
#pragma once
#ifndef PC_REAL_MODE
#error "pc/dos is the real-mode platform; the host build uses pc/emu"
#endif
#include <stdint.h>

#include "pc/pc.h"

// Video memory is always at A000h: the window holds nothing.
struct ScreenWindow {};

inline ScreenWindow SelectedWindow() { return {}; }

inline uint16_t VideoPeekIn(ScreenWindow, uint16_t offset) {
  uint16_t value;
  asm volatile("movw %2, %%gs\n\tmovw %%gs:(%1), %0"
               : "=r"(value)
               : "r"(static_cast<uint32_t>(offset)), "r"(uint16_t{0xA000})
               : "memory");
  return value;
}

inline void VideoPokeIn(ScreenWindow, uint16_t offset, uint16_t value) {
  asm volatile("movw %2, %%gs\n\tmovw %0, %%gs:(%1)"
               :
               : "r"(value), "r"(static_cast<uint32_t>(offset)), "r"(uint16_t{0xA000})
               : "memory");
}

inline uint16_t VideoPeek(uint16_t offset) { return VideoPeekIn({}, offset); }

inline void VideoPoke(uint16_t offset, uint16_t value) { VideoPokeIn({}, offset, value); }

inline void BlockPoke(void* block, uint16_t offset, uint16_t value) {
  uint16_t segment = static_cast<uint16_t>(reinterpret_cast<uint32_t>(block) >> 16);
  asm volatile("movw %2, %%gs\n\tmovw %0, %%gs:(%1)"
               :
               : "r"(value), "r"(static_cast<uint32_t>(offset)), "r"(segment)
               : "memory");
}

extern "C" void pc_far_call(Regs* r, uint32_t entry);

__attribute__((always_inline)) inline void FarCall(uint32_t entry, Regs& r) { pc_far_call(&r, entry); }
