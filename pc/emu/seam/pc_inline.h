// The calls made for every pixel, inline on the emulated PC. A call with
// nothing to do on entry but be counted (no movement pending, no stop
// signal, not inside the event routine) takes a quick path when there is
// one: the selected bank's window, the object mapped last, a move like the
// last good one. Any other takes the full way through Enter.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <atomic>

#include "pc/emu/machine/memory_map.h"
#include "pc/pc.h"

namespace emu {

// The object mapped last, which RealAddress answers at once; forgotten at
// every allocation and free.
struct MappedObject {
  const volatile void* object = nullptr;
  uint32_t size = 0;
  uint32_t address = 0;
};

// A good move between conventional memory and a block, whose record and
// conventional side lie where they never move (not the video window). The
// record is kept as its three words (bytes 0-7, 8-11, 12-15) with masks of
// the bits that must stay: all but the offset in the block.
struct QuickMove {
  uint32_t recordAt = 0;
  const uint8_t* record = nullptr;  // nullptr: no move to follow
  uint64_t head = 0, headMask = 0;
  uint32_t middle = 0, middleMask = 0;
  uint32_t tail = 0, tailMask = 0;
  uint8_t blockOffsetAt = 0;  // 12 for a move into the block, 6 out of it
  uint32_t length = 0;
  uint8_t* conventionalHost = nullptr;
  bool toBlock = false;
  uint32_t lastBlockOffset = 0;  // the block's size less the length
  uint8_t* blockHost = nullptr;
};

// Kept by the current machine whenever its bank, its lookups or the entry
// conditions change; the window is never kept across a bank change. The
// gate (window and quiet) is closed by a stop signal's handler too, so a
// quick call tests one word and never the signal: the gate's fields are
// lock-free atomics, which a handler may store.
struct QuickCalls {
  std::atomic<uint8_t*> window{nullptr};  // the selected bank's 64 KB; nullptr: the full way
  std::atomic<bool> quiet{false};         // a call has nothing to do on entry but be counted
  uint64_t* calls = nullptr;              // the machine's count of calls into the PC
  const MappedObject* mapped = nullptr;
  const QuickMove* move = nullptr;
  uint32_t* moveCount = nullptr;
};
extern QuickCalls quickCalls;
static_assert(std::atomic<uint8_t*>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Sends every call the full way; safe in a signal handler.
inline void CloseQuickCalls() {
  quickCalls.window.store(nullptr, std::memory_order_relaxed);
  quickCalls.quiet.store(false, std::memory_order_relaxed);
}
// Closes the gate and forgets the machine's lookups, when it goes.
inline void ResetQuickCalls() {
  CloseQuickCalls();
  quickCalls.calls = nullptr;
  quickCalls.mapped = nullptr;
  quickCalls.move = nullptr;
  quickCalls.moveCount = nullptr;
}
uint16_t FullVideoPeek(uint16_t offset);
void FullVideoPoke(uint16_t offset, uint16_t value);
void FullFarCall(uint32_t entry, Regs& r);
uint32_t FullRealAddress(const volatile void* object, uint32_t size);

inline bool QuickEntry() { return quickCalls.quiet.load(std::memory_order_relaxed); }

// The copy of a move; most are one pixel's word.
inline void CopyMoveBytes(uint8_t* to, const uint8_t* from, uint32_t length) {
  if (length != 2) return (void)__builtin_memmove(to, from, length);
  uint8_t low = from[0], high = from[1];
  to[0] = low;
  to[1] = high;
}

// A move like the last good one: the same record, length and handles and
// the same conventional address (a pixel's colour, a line's buffer), only
// the block's offset differing, and that within the block. Such a move
// passes the driver's checks as that one did. Answers false for any other.
// The record is compared as a whole: a loop of moves through one record
// writes only the offset, so the loads do not wait on smaller stores.
__attribute__((always_inline)) inline bool TryQuickMove(const QuickMove& q, uint32_t& moveCount, Regs& r) {
  if (((static_cast<uint32_t>(r.ds) << 16) | r.si) != q.recordAt || q.record == nullptr) return false;
  uint64_t head;
  uint32_t middle, tail, blockOffset;
  __builtin_memcpy(&head, q.record + 0, 8);
  __builtin_memcpy(&middle, q.record + 8, 4);
  __builtin_memcpy(&tail, q.record + 12, 4);
  uint64_t changed =
      ((head ^ q.head) & q.headMask) | ((middle ^ q.middle) & q.middleMask) | ((tail ^ q.tail) & q.tailMask);
  __builtin_memcpy(&blockOffset, q.record + q.blockOffsetAt, 4);
  if (changed != 0 || blockOffset > q.lastBlockOffset) return false;
  uint8_t* inBlock = q.blockHost + blockOffset;
  uint8_t* to = q.toBlock ? inBlock : q.conventionalHost;
  const uint8_t* from = q.toBlock ? q.conventionalHost : inBlock;
  ++moveCount;
  CopyMoveBytes(to, from, q.length);
  r.ax = 1;
  r.SetBl(0);
  return true;
}
}  // namespace emu

inline uint16_t VideoPeek(uint16_t offset) {
  emu::QuickCalls& quick = emu::quickCalls;
  const uint8_t* window = quick.window.load(std::memory_order_relaxed);
  if (window == nullptr) return emu::FullVideoPeek(offset);
  ++*quick.calls;
  const uint8_t* at = window + offset;
  return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

inline void VideoPoke(uint16_t offset, uint16_t value) {
  emu::QuickCalls& quick = emu::quickCalls;
  uint8_t* window = quick.window.load(std::memory_order_relaxed);
  if (window == nullptr) return emu::FullVideoPoke(offset, value);
  ++*quick.calls;
  uint8_t* at = window + offset;
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

inline void BlockPoke(void* block, uint16_t offset, uint16_t value) {
  uint8_t* bytes = static_cast<uint8_t*>(block) + offset;
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

__attribute__((always_inline)) inline void FarCall(uint32_t entry, Regs& r) {
  emu::QuickCalls& quick = emu::quickCalls;
  if (emu::QuickEntry() && entry == emu::XmsEntryAddress && r.ah() == 0x0B &&
      emu::TryQuickMove(*quick.move, *quick.moveCount, r)) {
    ++*quick.calls;
    return;
  }
  emu::FullFarCall(entry, r);
}

__attribute__((always_inline)) inline uint32_t RealAddress(const volatile void* object, uint32_t size) {
  emu::QuickCalls& quick = emu::quickCalls;
  if (emu::QuickEntry() && object == quick.mapped->object && size == quick.mapped->size) {
    ++*quick.calls;
    return quick.mapped->address;
  }
  return emu::FullRealAddress(object, size);
}
