// The answers the inline calls (pc_inline.h) give without entering the
// machine, each kept by the device it comes from, and the seam through
// which those calls reach the current machine's answers.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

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

// A block's bytes and size, as the XMS driver's lookup of a handle finds
// it; bytes nullptr: no block has that handle.
struct BlockSpan {
  uint8_t* bytes = nullptr;
  uint32_t size = 0;
};

// A move record's first 12 bytes, every field but the destination's
// offset: its first 8 and the 4 after them.
struct RecordHead {
  uint64_t first = 0;
  uint32_t next = 0;
  bool operator==(const RecordHead& other) const { return first == other.first && next == other.next; }
};

// The XMS driver's last good move between conventional memory and a
// block, with its lookups: where its record and conventional side lie
// (never in the video window, which moves with the bank) and its block.
// A move through the same record with the same length, handles and
// conventional address has the same lookups; record nullptr: none.
// The moves the driver has made, refused ones included, and the bytes the
// good ones copied.
struct MoveTally {
  uint32_t moves = 0;
  uint64_t bytes = 0;
};

struct MoveAnswer {
  uint32_t recordAt = 0;
  const uint8_t* record = nullptr;
  uint32_t length = 0;
  uint16_t sourceHandle = 0, destHandle = 0;
  uint32_t conventionalAt = 0;
  uint8_t* conventional = nullptr;
  BlockSpan block;
  MoveTally* tally = nullptr;  // the driver's
  // A word from conventional memory into a block, as LoadPcx moves each
  // pixel: a move with the same lookups has this head (two compares, the
  // offset it changes read apart, as the processor forwards a store only
  // to a load of the same bytes).
  bool wordIntoBlock = false;
  RecordHead head;
};

// The current machine's answers, or empty ones while its gate is closed (no
// machine, a movement pending, calls counted, a stop signal): then every
// call takes the full way. Written by the machine's EntryGate and, to close
// it, by a stop signal's handler; read with relaxed atomic loads.
struct Seam {
  const WindowAnswer* window;
  const AddressAnswer* address;
  const MoveAnswer* move;
};
extern Seam seam;

}  // namespace emu
