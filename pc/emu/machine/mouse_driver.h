// The emulated PC's INT 33h mouse driver: reset, position, ranges and the
// event routine, run for each movement a frontend or a test delivers.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <vector>

#include "pc/emu/machine/config.h"
#include "pc/emu/machine/entry_gate.h"
#include "pc/emu/machine/user_side.h"
#include "pc/pc.h"

namespace emu {

// Movements not yet delivered; each change goes through Add or TakeDue,
// which tell the gate whether any is left.
class PendingMovements {
 public:
  explicit PendingMovements(EntryGate& gate) : gate_(gate) {}
  // A movement to (x, y), due at the call numbered atCall.
  void Add(uint64_t atCall, int32_t x, int32_t y);
  // Takes the first movement due by the call numbered call; false if none is.
  bool TakeDue(uint64_t call, int32_t& x, int32_t& y);
  bool Any() const { return !list_.empty(); }

 private:
  struct Movement {
    uint64_t atCall;
    int32_t x, y;
  };
  EntryGate& gate_;
  std::vector<Movement> list_;
};

class MouseDriver {
 public:
  MouseDriver(const MachineConfig& config, EntryGate& gate) : config_(config), gate_(gate), pending_(gate) {}
  // The INT 33h vector: the driver's entry, an IRET in the BIOS, or 0.
  uint32_t Vector() const;
  // The first byte of code at a vector (0CFh for an IRET).
  uint8_t CodeByte(uint32_t address) const;
  // INT 33h through the vector: a null one is a fault (the CPU would run the
  // vector table), an IRET leaves every register as it was.
  void Call(Regs& r);
  // The far address of an event routine's entry.
  uint32_t RegisterBody(void (*body)(uint16_t, uint16_t));
  void Queue(uint64_t atCall, int32_t x, int32_t y) { pending_.Add(atCall, x, y); }
  // Delivers the movements due by the call numbered call, each through the
  // event routine; none while the routine itself runs.
  void DeliverDue(uint64_t call) {
    if (pending_.Any()) DeliverPending(call);
  }
  bool InRoutine() const { return gate_.InRoutine(); }

  uint16_t X() const { return x_; }
  uint16_t Y() const { return y_; }
  uint32_t Calls() const { return calls_; }  // INT 33h calls of the program
  // The driver's ranges, as functions 7 and 8 set them.
  MachineInput::MouseRange Range() const { return {minX_, maxX_, minY_, maxY_}; }
  bool HandlerInstalled() const { return handlerMask_ != 0 && handler_ != nullptr; }

 private:
  void Clamp();
  void DeliverPending(uint64_t call);
  void RunHandler();

  const MachineConfig& config_;
  EntryGate& gate_;
  PendingMovements pending_;
  uint16_t x_ = 0, y_ = 0;
  uint32_t calls_ = 0;
  int32_t minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
  uint16_t handlerMask_ = 0;
  void (*handler_)(uint16_t, uint16_t) = nullptr;
  std::vector<void (*)(uint16_t, uint16_t)> bodies_;
};

}  // namespace emu
