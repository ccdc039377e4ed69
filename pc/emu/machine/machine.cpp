// The emulated PC switched on: its memories sized from the settings, and
// its frontend attached.
#include "pc/emu/machine/machine.h"

#include "pc/emu/machine/inline_calls.h"
#include "pc/emu/machine/memory_map.h"
#include "pc/emu/machine/power.h"

namespace emu {

Machine::Machine(const MachineConfig& config)
    : vram(VideoBytes, 0),
      config_(config),
      video_(vram, mode),
      nextProgramLinear_(ProgramStart),
      arena_(ArenaEnd - ArenaStart, 0),
      xmsMemory_(config.xms ? static_cast<size_t>(config.xmsKb) * 1024 : 0, 0) {}

Machine::~Machine() {
  if (currentMachine == this) quickVideo = {};
}

void Machine::Attach(Frontend* frontend) {
  frontend_ = frontend;
  if (frontend_ != nullptr) frontend_->Attach(video_, *this);
  UpdateQuickVideo();
}

void Machine::SelectBank(uint16_t newBank) {
  bank = newBank;
  UpdateQuickVideo();
}

// The last bank's final word wraps to the start of video memory, so that
// bank always takes the full way.
void Machine::UpdateQuickVideo() {
  if (currentMachine != this) return;
  bool quiet = !inHandler_ && movements_.empty();
  bool whole = (static_cast<uint32_t>(bank) + 1) * BankBytes < VideoBytes;
  quickVideo = {quiet && whole ? vram.data() + static_cast<uint32_t>(bank) * BankBytes : nullptr, &calls,
                quiet};
}

}  // namespace emu
