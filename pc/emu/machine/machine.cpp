// The emulated PC switched on: its memories sized from the settings, and
// its frontend attached.
#include "pc/emu/machine/machine.h"

#include "pc/emu/machine/inline_calls.h"
#include "pc/emu/machine/memory_map.h"
#include "pc/emu/machine/power.h"
#include "pc/emu/machine/stop_signals.h"

namespace emu {

Machine::Machine(const MachineConfig& config)
    : vram(VideoBytes, 0),
      config_(config),
      video_(vram, mode),
      nextProgramLinear_(ProgramStart),
      arena_(ArenaEnd - ArenaStart, 0),
      xmsMemory_(config.xms ? static_cast<size_t>(config.xmsKb) * 1024 : 0, 0) {}

Machine::~Machine() {
  if (currentMachine == this) ResetQuickCalls();
}

void Machine::Attach(Frontend* frontend) {
  frontend_ = frontend;
  if (frontend_ != nullptr) frontend_->Attach(video_, *this);
  UpdateQuickCalls();
}

void Machine::SelectBank(uint16_t position) {
  bank = position;
  windowStart = static_cast<uint32_t>(position) * config_.vesaGranularityKb * 1024;
  UpdateQuickCalls();
}

// A window that reaches the end of video memory wraps to its start, so
// such a window always takes the full way.
void Machine::UpdateQuickCalls() {
  if (currentMachine != this) return;
  bool quiet = !inHandler_ && movements_.empty();
  bool whole = windowStart + BankBytes < VideoBytes;
  quickCalls.calls = &calls;
  quickCalls.mapped = &lastMapped;
  quickCalls.move = &quickMove_;
  quickCalls.moveCount = &xmsMoveCount;
  quickCalls.window.store(quiet && whole ? vram.data() + windowStart : nullptr, std::memory_order_relaxed);
  quickCalls.quiet.store(quiet, std::memory_order_relaxed);
  // A signal that came while the gate was closed or being opened closes it
  // again here (the fence keeps this test after the stores above); one that
  // comes later closes it itself.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (stopSignal != 0) CloseQuickCalls();
}

}  // namespace emu
