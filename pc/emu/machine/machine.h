// The emulated PC: its memory, XMS driver, video BIOS, mouse driver and
// retrace port. Tests configure and inspect it through this API.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <string>
#include <vector>

#include "pc/emu/frontend/frontend.h"
#include "pc/emu/machine/config.h"
#include "pc/emu/machine/stop_signals.h"
#include "pc/pc.h"

namespace emu {

// One allocated extended-memory block.
struct XmsBlock {
  uint16_t handle = 0;
  uint32_t startKb = 0;
  uint32_t sizeKb = 0;
};

class Machine : public MachineInput {
 public:
  explicit Machine(const MachineConfig& config);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineConfig& config() const { return config_; }

  // --- memory map: 1 MB of real-mode addresses ---
  // Host pointer for len bytes at the real-mode address seg:off, or nullptr.
  uint8_t* Translate(uint32_t segOff, uint32_t len);
  uint32_t MapProgramObject(const volatile void* object, uint32_t size);
  MappedObject lastMapped;          // inline_calls.h
  void* ArenaAlloc(uint16_t size);  // nullptr when none is free
  bool ArenaFree(void* block, uint16_t size);
  uint32_t ArenaBytesInUse() const;

  // --- XMS ---
  std::vector<XmsBlock> XmsBlocks() const { return xmsBlocks_; }
  uint8_t* XmsData(uint16_t handle);  // block bytes, nullptr if not allocated
  void XmsDriver(Regs& r);
  uint32_t xmsMoveCount = 0;

  // --- video ---
  uint16_t mode = 3;
  uint16_t bank = 0;          // window A's position, in granularity units: written by the video BIOS only
  uint32_t windowStart = 0;   // the byte of video memory where window A begins (SelectBank)
  std::vector<uint8_t> vram;  // 1 MB
  const VideoView& Video() const { return video_; }
  void VideoBios(Regs& r);
  uint32_t windowSets = 0;  // 4F05h calls
  uint32_t modeSets = 0;    // 4F02h and 00h calls

  // --- mouse ---
  // The INT 33h vector: the driver's entry, an IRET in the BIOS, or 0.
  uint32_t MouseVector() const;
  // The first byte of code at a vector (0CFh for an IRET).
  uint8_t CodeByte(uint32_t address) const;
  // INT 33h through the vector: a null one is a fault (the CPU would run the
  // vector table), an IRET leaves every register as it was.
  void MouseDriver(Regs& r);
  void QueueMovement(int32_t x, int32_t y) override;
  // A movement delivered at the n-th call into the PC from now (1 = next).
  void ScheduleMovement(uint32_t afterCalls, int32_t x, int32_t y);
  void DeliverMovements() override;
  uint16_t mouseX = 0, mouseY = 0;
  uint32_t mouseCalls = 0;  // INT 33h calls of the program
  // The driver's ranges, as functions 7 and 8 set them.
  MouseRange Range() const override { return {minX_, maxX_, minY_, maxY_}; }
  bool HandlerInstalled() const override { return handlerMask_ != 0 && handler_ != nullptr; }

  // --- retrace ---
  uint8_t RetraceStatus();

  // --- calls into the PC ---
  // Every pc.h and dos.h function starts here: counts the call and, outside
  // the event routine, delivers pending movements first.
  void Enter() {
    CheckStop();
    if (inHandler_) return;  // the event routine's own calls are not interrupted
    ++calls;
    if (!movements_.empty()) DeliverMovements();
  }
  uint64_t calls = 0;
  // Tells the inline calls (inline_calls.h) whether a call may skip Enter,
  // where the selected bank is and where the lookups are kept. Only the current machine does;
  // InstallMachine and every change of those conditions call it.
  void UpdateQuickCalls();

  // The user side; it is shown the screen and given the input interface.
  void Attach(Frontend* frontend);
  Frontend* frontend() const { return frontend_; }
  uint32_t RegisterMouseBody(void (*body)(uint16_t, uint16_t));

  // Lines "pc: XMS handle <n> (<k> KB) still allocated at exit".
  std::vector<std::string> LeakReport() const;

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
  struct Movement {
    uint64_t atCall;
    int32_t x, y;
  };
  uint8_t* TranslateLinear(uint32_t linear, uint32_t len);
  uint32_t MapObject(const volatile void* object, uint32_t size);
  // The lookups of the last move (object, region, block), tried first;
  // forgotten at every allocation and free of memory or a block.
  void ForgetLookups();
  void SelectBank(uint16_t position);
  XmsBlock* FindBlock(uint16_t handle);
  uint8_t* MoveSide(uint16_t handle, uint32_t offset, uint32_t len, uint8_t badHandle, uint8_t badOffset,
                    uint8_t& error);
  // The quick path of moves like the last good one is TryQuickMove
  // (inline_calls.h); the others are checked in full.
  struct MoveFields;
  static MoveFields ReadRecord(const uint8_t* record);
  __attribute__((noinline)) void CheckedMove(Regs& r);
  void RememberMove(uint32_t recordAt, const MoveFields& m);
  // Host bytes of len bytes at linear in a program object or the arena,
  // whose place never changes; nullptr elsewhere (the video window moves
  // with the bank).
  uint8_t* StableBytes(uint32_t linear, uint32_t len);
  void XmsAllocate(Regs& r);
  void XmsFreeBlock(Regs& r);
  void XmsQuery(Regs& r) const;
  void XmsMove(Regs& r);
  void ClampMouse();
  void RunHandler();

  MachineConfig config_;
  VideoView video_;
  Frontend* frontend_ = nullptr;
  std::vector<ProgramRegion> regions_;
  ProgramRegion recentRegions_[2] = {};  // none: size 0
  size_t lastBlock_ = SIZE_MAX;
  QuickMove quickMove_;
  uint32_t nextProgramLinear_;
  std::vector<uint8_t> arena_;
  std::vector<ArenaBlock> arenaBlocks_;
  std::vector<uint8_t> xmsMemory_;
  std::vector<XmsBlock> xmsBlocks_;
  uint16_t nextHandle_ = 1;
  int32_t minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
  uint16_t handlerMask_ = 0;
  void (*handler_)(uint16_t, uint16_t) = nullptr;
  std::vector<void (*)(uint16_t, uint16_t)> mouseBodies_;
  std::vector<Movement> movements_;
  bool inHandler_ = false;
};

}  // namespace emu
