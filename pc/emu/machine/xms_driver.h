// The emulated XMS 3.0 driver: version query, free-memory query, allocate,
// free and move (functions 00h, 08h, 09h, 0Ah, 0Bh) over a first-fit
// allocator of extended memory, with the standard's error codes.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <string>
#include <vector>

#include "pc/emu/machine/config.h"
#include "pc/emu/machine/memory.h"
#include "pc/emu/machine/move_rules.h"
#include "pc/emu/machine/page_bytes.h"
#include "pc/emu/machine/remembered.h"
#include "pc/emu/seam/pc_inline.h"
#include "pc/pc.h"

namespace emu {

// One allocated extended-memory block.
struct XmsBlock {
  uint16_t handle = 0;
  uint32_t startKb = 0;
  uint32_t sizeKb = 0;
};

class XmsDriver {
 public:
  XmsDriver(const MachineConfig& config, Memory& memory);
  // A far call to the driver's entry.
  void Call(Regs& r);
  const std::vector<XmsBlock>& Blocks() const { return blocks_->list; }
  uint8_t* Data(uint16_t handle);  // block bytes, nullptr if not allocated
  uint32_t Moves() const { return tally_.moves; }
  uint64_t BytesMoved() const { return tally_.bytes; }
  // Lines "pc: XMS handle <n> (<k> KB) still allocated at exit".
  std::vector<std::string> LeakReport() const;
  // The last good word move into a block, for the seam's quick calls.
  const WordMoveAnswer& WordAnswer() const { return blocks_.answers().word; }

 private:
  struct Table {
    std::vector<XmsBlock> list;
    uint16_t nextHandle = 1;
  };
  // The last good move's lookups, the same for the seam if it was a word
  // into a block, and the index of the block found last.
  struct Answers {
    MoveAnswer move;
    WordMoveAnswer word;
    size_t lastBlock = SIZE_MAX;
  };
  // The lookups of the full way: blocks by handle, conventional memory
  // through the memory map (a fault where nothing is mapped).
  struct FullLookup {
    XmsDriver& driver;
    BlockSpan Block(uint16_t handle) { return driver.FindBlock(handle); }
    uint8_t* Conventional(uint32_t address, uint32_t length);
  };
  BlockSpan FindBlock(uint16_t handle);
  void Allocate(Regs& r);
  void Free(Regs& r);
  void Query(Regs& r) const;
  void Move(Regs& r);
  void RememberMove(uint32_t recordAt, const MoveFields& m);
  void RememberWordMove(const MoveAnswer& a, const MoveFields& m);

  const MachineConfig& config_;
  Memory& memory_;
  PageBytes bytes_;
  Remembered<Table, Answers> blocks_;
  MoveTally tally_;
};

}  // namespace emu
