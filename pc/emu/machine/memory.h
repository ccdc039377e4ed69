// The emulated PC's real-mode address space: program objects mapped as
// they are first named, the DOS memory arena for GetMem and the video
// window at A000h.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <vector>

#include "pc/emu/machine/memory_map.h"
#include "pc/emu/machine/page_bytes.h"
#include "pc/emu/machine/remembered.h"
#include "pc/emu/machine/video_bios.h"
#include "pc/emu/seam/pc_inline.h"

namespace emu {

class Memory {
 public:
  explicit Memory(VideoBios& video);
  // Host pointer for len bytes at the real-mode address seg:off, or nullptr.
  uint8_t* Translate(uint32_t segOff, uint32_t len);
  // The same for bytes whose place never changes (a program object or the
  // arena); nullptr for the video window, which moves with the bank.
  uint8_t* StableBytes(uint32_t segOff, uint32_t len);
  // The real-mode address of a program object or an arena block's bytes.
  uint32_t MapProgramObject(const volatile void* object, uint32_t size);
  void* ArenaAlloc(uint16_t size);  // nullptr when none is free
  bool ArenaFree(void* block, uint16_t size);
  uint32_t ArenaBytesInUse() const;
  const AddressAnswer& Answer() const { return map_.answers().mapped; }

 private:
  struct ProgramRegion {
    const volatile uint8_t* host = nullptr;
    uint32_t linear = 0;
    uint32_t size = 0;
  };
  struct ArenaBlock {
    uint32_t offset;
    uint32_t size;
  };
  struct State {
    std::vector<ProgramRegion> regions;
    uint32_t nextProgramLinear = ProgramStart;
    std::vector<ArenaBlock> arenaBlocks;
  };
  // The object looked up last, and the two regions hit last (a program's
  // moves come in runs between the same objects); none: size 0.
  struct Answers {
    AddressAnswer mapped;
    ProgramRegion recent[2];
  };
  uint8_t* TranslateLinear(uint32_t linear, uint32_t len);
  uint32_t MapObject(const volatile void* object, uint32_t size);

  VideoBios& video_;
  PageBytes arena_;
  Remembered<State, Answers> map_;
};

}  // namespace emu
