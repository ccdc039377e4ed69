// The XMS driver's rules for a move (function 0Bh): the record's layout and
// the checks, in the order a driver makes them, with the lookups of the two
// sides left to the caller, which may take them from the last good move's.
// (The seam's quick word move, pc_inline.h, repeats a good move and checks
// only what can differ from it.)
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include "pc/emu/machine/memory_map.h"

namespace emu {

constexpr uint8_t BadSourceHandle = 0xA3, BadSourceOffset = 0xA4;
constexpr uint8_t BadDestHandle = 0xA5, BadDestOffset = 0xA6, BadLength = 0xA7;

// A block's bytes and size, as the driver's lookup of a handle finds it;
// bytes nullptr: no block has that handle.
struct BlockSpan {
  uint8_t* bytes = nullptr;
  uint32_t size = 0;
};

// The driver's last good move between conventional memory and a block,
// with its lookups: where its record and conventional side lie (never in
// the video window, which moves with the bank) and its block. A move
// through the same record with the same length, handles and conventional
// address has the same lookups; record nullptr: none.
struct MoveAnswer {
  uint32_t recordAt = 0;
  const uint8_t* record = nullptr;
  uint32_t length = 0;
  uint16_t sourceHandle = 0, destHandle = 0;
  uint32_t conventionalAt = 0;
  uint8_t* conventional = nullptr;
  BlockSpan block;
};

// A move record's fields, as the XMS standard lays them out. With handle 0
// an offset is a real-mode address (segment * 65536 + offset).
struct MoveFields {
  uint32_t length = 0;
  uint16_t sourceHandle = 0;
  uint32_t sourceOffset = 0;
  uint16_t destHandle = 0;
  uint32_t destOffset = 0;
};

inline MoveFields ReadMoveRecord(const uint8_t* record) {
  MoveFields m;
  __builtin_memcpy(&m.length, record + 0, 4);
  __builtin_memcpy(&m.sourceHandle, record + 4, 2);
  __builtin_memcpy(&m.sourceOffset, record + 6, 4);
  __builtin_memcpy(&m.destHandle, record + 10, 2);
  __builtin_memcpy(&m.destOffset, record + 12, 4);
  return m;
}

// The record's bytes of the fields m.
inline void WriteMoveRecord(const MoveFields& m, uint8_t* record) {
  __builtin_memcpy(record + 0, &m.length, 4);
  __builtin_memcpy(record + 4, &m.sourceHandle, 2);
  __builtin_memcpy(record + 6, &m.sourceOffset, 4);
  __builtin_memcpy(record + 10, &m.destHandle, 2);
  __builtin_memcpy(record + 12, &m.destOffset, 4);
}

// One side: conventional memory for handle 0, which may reach the end of
// the high memory area, or a range inside a block. lookup.Block(handle)
// gives the block, lookup.Conventional(address, length) the host bytes.
template <class Lookup>
inline uint8_t CheckSide(Lookup& lookup, uint16_t handle, uint32_t offset, uint32_t length, uint8_t badHandle,
                         uint8_t badOffset, uint8_t*& bytes) {
  if (handle == 0) {
    if (static_cast<uint64_t>(Linear(offset)) + length > HmaEnd) return BadLength;
    bytes = lookup.Conventional(offset, length);
    return 0;
  }
  BlockSpan block = lookup.Block(handle);
  if (block.bytes == nullptr) return badHandle;
  if (static_cast<uint64_t>(offset) + length > block.size) return badOffset;
  bytes = block.bytes + offset;
  return 0;
}

// The checks of a move: an odd length, then the source, then the
// destination. 0 and both sides' bytes for a good move, else the error code.
template <class Lookup>
inline uint8_t CheckMove(Lookup& lookup, const MoveFields& m, uint8_t*& from, uint8_t*& to) {
  if (m.length & 1) return BadLength;
  if (uint8_t error =
          CheckSide(lookup, m.sourceHandle, m.sourceOffset, m.length, BadSourceHandle, BadSourceOffset, from))
    return error;
  return CheckSide(lookup, m.destHandle, m.destOffset, m.length, BadDestHandle, BadDestOffset, to);
}

// The lookups of a move with the same record, length, handles and
// conventional address as the answer's: its block and conventional bytes.
struct RememberedSides {
  const MoveAnswer& answer;
  BlockSpan Block(uint16_t) const { return answer.block; }
  uint8_t* Conventional(uint32_t, uint32_t) const { return answer.conventional; }
};

inline bool HasLookupsOf(const MoveAnswer& answer, const MoveFields& m) {
  bool toBlock = answer.destHandle != 0;
  return m.length == answer.length && m.sourceHandle == answer.sourceHandle &&
         m.destHandle == answer.destHandle &&
         (toBlock ? m.sourceOffset : m.destOffset) == answer.conventionalAt;
}

// The copy of a move; most are one pixel's word.
inline void CopyMoveBytes(uint8_t* to, const uint8_t* from, uint32_t length) {
  if (length != 2) return (void)__builtin_memmove(to, from, length);
  uint8_t low = from[0], high = from[1];
  to[0] = low;
  to[1] = high;
}

// The move of the record at recordAt if it has the answer's lookups, with
// AX and BX as the driver leaves them and the bytes it copied added to
// bytes; false for any other move.
inline bool QuickMove(const MoveAnswer& answer, uint32_t recordAt, uint16_t& ax, uint16_t& bx,
                      uint64_t& bytes) {
  if (recordAt != answer.recordAt || answer.record == nullptr) return false;
  MoveFields m = ReadMoveRecord(answer.record);
  if (!HasLookupsOf(answer, m)) return false;
  RememberedSides sides{answer};
  uint8_t *from = nullptr, *to = nullptr;
  uint8_t error = CheckMove(sides, m, from, to);
  ax = error == 0 ? 1 : 0;
  bx = static_cast<uint16_t>((bx & 0xFF00) | error);
  if (error == 0) {
    CopyMoveBytes(to, from, m.length);
    bytes += m.length;
  }
  return true;
}

}  // namespace emu
