// The emulated PC switched on: its devices composed, its frontend attached,
// and the one machine that the calls of pc.h and runtime.h reach.
#include "pc/emu/machine/machine.h"

#include <cstdio>

#include "pc/emu/machine/power.h"
#include "pc/runtime.h"

namespace emu {
namespace {
Machine* current = nullptr;
}  // namespace

Machine::Machine(const MachineConfig& config)
    : config_(config), video_(config_), memory_(video_), xms_(config_, memory_), mouse_(config_, gate_) {}

Machine::~Machine() {
  if (current == this) SwitchOff();
}

void Machine::Attach(Frontend* frontend) {
  frontend_ = frontend;
  if (frontend_ != nullptr) frontend_->Attach(video_.View(), *this);
}

Machine* CurrentMachine() { return current; }

Machine& EnterPc() {
  if (current == nullptr) {
    std::fprintf(stderr, "pc: a call into the PC while no machine is switched on\n");
    PowerOff(4);
  }
  current->Enter();
  return *current;
}

void SwitchOn(Machine& machine, Frontend* frontend) {
  if (current != nullptr && current != &machine) SwitchOff();
  current = &machine;
  SetErrorCleanup(nullptr);  // the library registers its own when it holds memory
  machine.Attach(frontend);
  machine.gate_.Connect(machine.video_.Answer(), machine.memory_.Answer(), machine.xms_.WordAnswer());
}

void SwitchOff() {
  if (current == nullptr) return;
  current->gate_.Disconnect();
  current = nullptr;
}

}  // namespace emu
