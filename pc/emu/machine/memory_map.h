// The emulated PC's real-mode memory map: where the program image, the DOS
// arena, the video window and the driver entries lie, and seg:off arithmetic.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

namespace emu {

// Linear addresses. Below 1000h lie the vector table and the BIOS data;
// nothing of the program is there.
constexpr uint32_t ProgramStart = 0x01000, ProgramEnd = 0x20000;
constexpr uint32_t ArenaStart = 0x20000, ArenaEnd = 0xA0000;
constexpr uint32_t WindowStart = 0xA0000, WindowEnd = 0xB0000;
// A move may reach up to the end of the high memory area.
constexpr uint32_t HmaEnd = 0x110000;

// Entry points as seg:off.
constexpr uint32_t XmsEntryAddress = 0xF0000100;   // F000:0100
constexpr uint32_t MouseDriverEntry = 0xF0000200;  // F000:0200
constexpr uint32_t BiosIret = 0xF000FF53;          // an IRET in the BIOS
// Mouse event routines are numbered entries F100:<n>.
constexpr uint16_t MouseEntrySegment = 0xF100;

// Video memory behind the 64 KB window: 1 MB, switched in 64 KB banks.
constexpr uint32_t VideoBytes = 1u << 20;
constexpr uint32_t BankBytes = 0x10000;

inline uint32_t Linear(uint32_t segOff) { return ((segOff >> 16) << 4) + (segOff & 0xFFFF); }
inline uint32_t SegOff(uint32_t linear) { return ((linear >> 4) << 16) | (linear & 15); }

}  // namespace emu
