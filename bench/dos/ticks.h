// The BIOS tick count for the DOS benchmarks: 18.2 ticks a second.
#pragma once
#ifndef PC_REAL_MODE
#error "the DOS benchmarks are real-mode programs"
#endif
#include <stdint.h>

// The tick count at 0040:006Ch, advanced by the timer interrupt.
inline uint32_t Ticks() {
  uint32_t ticks;
  asm volatile("movw $0x40, %%ax\n\tmovw %%ax, %%fs\n\tmovl %%fs:0x6C, %0" : "=r"(ticks) : : "ax", "memory");
  return ticks;
}

// Microseconds of a number of ticks (one tick is 65536 / 1193182 s).
inline uint32_t TickMicros(uint32_t ticks) { return ticks * 54925u; }
