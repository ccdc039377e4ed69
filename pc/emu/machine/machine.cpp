// The emulated PC switched on: its memories sized from the settings, and
// its frontend attached.
#include "pc/emu/machine/machine.h"

#include "pc/emu/machine/memory_map.h"

namespace emu {

Machine::Machine(const MachineConfig& config)
    : vram(VideoBytes, 0),
      config_(config),
      video_(vram, mode),
      nextProgramLinear_(ProgramStart),
      arena_(ArenaEnd - ArenaStart, 0),
      xmsMemory_(config.xms ? static_cast<size_t>(config.xmsKb) * 1024 : 0, 0) {}

void Machine::Attach(Frontend* frontend) {
  frontend_ = frontend;
  if (frontend_ != nullptr) frontend_->Attach(video_, *this);
}

}  // namespace emu
