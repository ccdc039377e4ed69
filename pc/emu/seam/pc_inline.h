// The calls made for every pixel, inline on the emulated PC, and the whole
// of their quick path.
//
// A call into the emulated PC normally enters the machine (pc_calls.cpp,
// dos_runtime.cpp): the stop signal is checked, the call counted, the
// movements due delivered, and then the device answers. Done for every
// pixel, that costs more than the pixel, so the calls below answer without
// entering when they can:
//
//  1. Each device keeps the answer of its last call of the kind, derived
//     from its state and forgotten at every change of that state
//     (`Remembered`): the video BIOS the selected bank's bytes, the memory
//     map the program object mapped last, the XMS driver its last good
//     move of a word from conventional memory into a block.
//  2. The machine's entry gate shows those answers through `emu::seam`
//     while a call would have nothing to do on entry: no movement pending,
//     no count of calls asked for, no stop signal. Otherwise `seam` shows
//     empty answers, which every call below finds wanting; a stop signal's
//     handler empties it itself.
//  3. A call below answers from the answer shown when that answer holds for
//     it, and otherwise takes the full way (the Full functions), which
//     enters the machine and asks the device, and the device may keep a new
//     answer.
//
// A quick move checks only what can differ from the good move it repeats:
// the same record whose first 12 bytes are the same has the same length,
// source and destination handle, so only the offset in the block is new.
// Every rule of the driver is on its full way, as are all other moves.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include "pc/pc.h"

namespace emu {

// The video BIOS's selected bank: its 64 KB of video memory; nullptr: none.
struct WindowAnswer {
  uint8_t* bytes = nullptr;
};

// The memory map's last lookup of a program object; size 0: none.
struct AddressAnswer {
  const volatile void* object = nullptr;
  uint32_t size = 0;
  uint32_t address = 0;
};

// The moves the XMS driver has made, refused ones included, and the bytes
// the good ones copied.
struct MoveTally {
  uint32_t moves = 0;
  uint64_t bytes = 0;
};

// The XMS driver's last good move of one word from conventional memory
// into a block: the driver's entry, the record's address and bytes, the
// record's first 12 bytes as they were, the word's bytes and the block's.
// record nullptr: none.
struct WordMoveAnswer {
  uint32_t entry = 0;
  uint32_t recordAt = 0;
  const uint8_t* record = nullptr;
  uint64_t first = 0;  // the record's first 8 bytes and the 4 after them:
  uint32_t next = 0;   // two compares
  const uint8_t* source = nullptr;
  uint8_t* block = nullptr;
  uint32_t blockSize = 0;
  MoveTally* tally = nullptr;  // the driver's
};

// The answers shown now; written by the machine's entry gate and, to empty
// them, by a stop signal's handler; read with relaxed atomic loads.
struct Seam {
  const WindowAnswer* window;
  const AddressAnswer* address;
  const WordMoveAnswer* move;
};
extern Seam seam;

template <class Answer>
inline const Answer& Quick(const Answer* const& slot) {
  return *__atomic_load_n(&slot, __ATOMIC_RELAXED);
}

uint16_t FullVideoPeek(uint16_t offset);
void FullVideoPoke(uint16_t offset, uint16_t value);
void FullVideoReadRun(uint16_t offset, uint16_t* to, uint16_t count);
void FullVideoWriteRun(uint16_t offset, const uint16_t* from, uint16_t count);
void FullFarCall(uint32_t entry, Regs& r);
uint32_t FullRealAddress(const volatile void* object, uint32_t size);

// count words between video memory and the program's own: a plain copy,
// as the host keeps words in the PC's byte order (as the XMS moves take
// them too). A whole row of the pointer's square, 16 words, is a copy of
// fixed size, which the compiler makes inline.
inline void CopyWords(void* to, const void* from, uint16_t count) {
  if (count == 16)
    __builtin_memcpy(to, from, 32);
  else
    __builtin_memcpy(to, from, 2u * count);
}

// A far call with AX and DS:SI that repeats the shown word move (AH = 0Bh,
// the record at DS:SI with its first 12 bytes unchanged) into a place
// inside the block, made with AX and BX as the driver leaves them; false
// for any other call, which takes the full way.
__attribute__((always_inline)) inline bool QuickFarCall(uint32_t entry, uint16_t ax, uint32_t dsSi,
                                                        uint16_t& answerAx, uint16_t& bx) {
  const WordMoveAnswer& answer = Quick(seam.move);
  if (dsSi != answer.recordAt || answer.record == nullptr || entry != answer.entry || (ax >> 8) != 0x0B)
    return false;
  uint64_t first;
  uint32_t next, offset;
  __builtin_memcpy(&first, answer.record, 8);
  __builtin_memcpy(&next, answer.record + 8, 4);
  if (first != answer.first || next != answer.next) return false;
  __builtin_memcpy(&offset, answer.record + 12, 4);
  if (static_cast<uint64_t>(offset) + 2 > answer.blockSize) return false;
  // The answer registers first: nothing the copy stores can change them;
  // the copy's places are taken before it, as its stores might change the
  // answer for all the compiler knows, and it is one word.
  answerAx = 1;
  bx = static_cast<uint16_t>(bx & 0xFF00);
  uint8_t* to = answer.block + offset;
  const uint8_t* from = answer.source;
  uint8_t low = from[0], high = from[1];
  to[0] = low;
  to[1] = high;
  ++answer.tally->moves;
  answer.tally->bytes += 2;
  return true;
}
}  // namespace emu

// The selected bank's bytes as the seam shows them; nullptr: the full way.
struct ScreenWindow {
  uint8_t* bytes;
};

inline ScreenWindow SelectedWindow() { return {emu::Quick(emu::seam.window).bytes}; }

inline uint16_t VideoPeek(uint16_t offset) {
  ScreenWindow window = SelectedWindow();
  if (window.bytes == nullptr) return emu::FullVideoPeek(offset);
  const uint8_t* at = window.bytes + offset;
  return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

inline void VideoPoke(uint16_t offset, uint16_t value) {
  ScreenWindow window = SelectedWindow();
  if (window.bytes == nullptr) return emu::FullVideoPoke(offset, value);
  uint8_t* at = window.bytes + offset;
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

inline void VideoReadRun(ScreenWindow window, uint16_t offset, uint16_t* to, uint16_t count) {
  if (window.bytes == nullptr) return emu::FullVideoReadRun(offset, to, count);
  emu::CopyWords(to, window.bytes + offset, count);
}

inline void VideoWriteRun(ScreenWindow window, uint16_t offset, const uint16_t* from, uint16_t count) {
  if (window.bytes == nullptr) return emu::FullVideoWriteRun(offset, from, count);
  emu::CopyWords(window.bytes + offset, from, count);
}

inline void BlockPoke(void* block, uint16_t offset, uint16_t value) {
  uint8_t* bytes = static_cast<uint8_t*>(block) + offset;
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

__attribute__((always_inline)) inline void FarCall(uint32_t entry, Regs& r) {
  if (emu::QuickFarCall(entry, r.ax, (static_cast<uint32_t>(r.ds) << 16) | r.si, r.ax, r.bx)) return;
  emu::FullFarCall(entry, r);
}

// The quick way keeps the registers out of memory; only the full way
// builds their image.
__attribute__((always_inline)) inline FarAnswer FarCallDsSi(uint32_t entry, uint16_t ax, uint32_t dsSi) {
  FarAnswer answer{ax, 0};
  if (emu::QuickFarCall(entry, ax, dsSi, answer.ax, answer.bx)) return answer;
  Regs r;
  r.ax = ax;
  r.ds = static_cast<uint16_t>(dsSi >> 16);
  r.si = static_cast<uint16_t>(dsSi);
  emu::FullFarCall(entry, r);
  return {r.ax, r.bx};
}

__attribute__((always_inline)) inline uint32_t RealAddress(const volatile void* object, uint32_t size) {
  const emu::AddressAnswer& mapped = emu::Quick(emu::seam.address);
  if (object == mapped.object && size == mapped.size && size != 0) return mapped.address;
  return emu::FullRealAddress(object, size);
}
