// The calls made for every pixel, inline on the emulated PC. Each answers
// from what the current machine's device keeps for it (the selected bank's
// window, the object looked up last, the lookups of the last good move)
// while the machine's gate is open, and takes the full way through the
// machine otherwise.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include "pc/emu/machine/memory_map.h"
#include "pc/emu/machine/move_rules.h"
#include "pc/emu/machine/quick_answers.h"
#include "pc/pc.h"

namespace emu {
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

// The answer the seam shows now (a stop signal's handler may change it).
template <class Answer>
inline const Answer& Quick(const Answer* const& slot) {
  return *__atomic_load_n(&slot, __ATOMIC_RELAXED);
}

// A move with the fields m and the lookups of the answer's: checked and
// copied as the driver does, without looking its sides up.
__attribute__((always_inline)) inline void AnsweredMove(const MoveAnswer& answer, const MoveFields& m,
                                                        uint16_t& ax, uint16_t& bx) {
  RememberedSides sides{answer};
  uint8_t *from = nullptr, *to = nullptr;
  uint8_t error = CheckMove(sides, m, from, to);
  // The answer registers first: nothing the copy stores can change them.
  ax = error == 0 ? 1 : 0;
  bx = static_cast<uint16_t>((bx & 0xFF00) | error);
  if (error == 0) {
    CopyMoveBytes(to, from, m.length);
    answer.tally->bytes += m.length;
  }
  ++answer.tally->moves;
}

// The same for the record at recordAt (DS:SI) if it has the answer's
// lookups, with AX and BX as the driver leaves them; false for any other
// move. A word into a block, as LoadPcx moves each pixel, is known by its
// record's head, and the compiler applies the rules knowing its length and
// its source's kind.
__attribute__((always_inline)) inline bool QuickMove(const MoveAnswer& answer, uint32_t recordAt,
                                                     uint16_t& ax, uint16_t& bx) {
  if (recordAt != answer.recordAt) return false;
  if (answer.wordIntoBlock) {  // never without a record
    RecordHead head = ReadRecordHead(answer.record);
    if (!(head == answer.head)) return false;
    AnsweredMove(answer, WordIntoBlock(head, answer.record), ax, bx);
    return true;
  }
  if (answer.record == nullptr) return false;
  MoveFields m = ReadMoveRecord(answer.record);
  if (!HasLookupsOf(answer, m)) return false;
  AnsweredMove(answer, m, ax, bx);
  return true;
}

// A far call with AX and DS:SI that the current machine's move answer
// answers (an XMS move, AH = 0Bh), with AX and BX as it leaves them; false
// for any other call, which takes the full way.
__attribute__((always_inline)) inline bool QuickFarCall(uint32_t entry, uint16_t ax, uint32_t dsSi,
                                                        uint16_t& answerAx, uint16_t& bx) {
  return entry == XmsEntryAddress && (ax >> 8) == 0x0B && QuickMove(Quick(seam.move), dsSi, answerAx, bx);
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
