// The emulated PC: its devices (memory map, XMS driver, video BIOS, mouse
// driver, retrace port, DOS runtime) composed, and the entry of every call
// into it. Tests configure and inspect it through this API.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <string>
#include <vector>

#include "pc/emu/machine/config.h"
#include "pc/emu/machine/dos_runtime.h"
#include "pc/emu/machine/entry_gate.h"
#include "pc/emu/machine/memory.h"
#include "pc/emu/machine/mouse_driver.h"
#include "pc/emu/machine/retrace.h"
#include "pc/emu/machine/stop_signals.h"
#include "pc/emu/machine/user_side.h"
#include "pc/emu/machine/video_bios.h"
#include "pc/emu/machine/xms_driver.h"

namespace emu {

class Machine : public MachineInput {
 public:
  explicit Machine(const MachineConfig& config);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  const MachineConfig& config() const { return config_; }
  Memory& memory() { return memory_; }
  XmsDriver& xms() { return xms_; }
  VideoBios& video() { return video_; }
  MouseDriver& mouse() { return mouse_; }
  DosRuntime& dos() { return dos_; }
  RetracePort& retrace() { return retrace_; }

  std::vector<XmsBlock> XmsBlocks() const { return xms_.Blocks(); }
  uint8_t* XmsData(uint16_t handle) { return xms_.Data(handle); }
  uint32_t ArenaBytesInUse() const { return memory_.ArenaBytesInUse(); }
  const VideoView& Video() const { return video_.View(); }

  // --- calls into the PC ---
  // Calls counted while a movement was pending or counting was asked for;
  // the others answer at once and are not counted.
  uint64_t Calls() const { return calls_; }
  // Counts every call from now on (each then takes the full way), until
  // CountCalls(false).
  void CountCalls(bool on) { gate_.SetCounting(on); }
  // A movement delivered at the n-th call into the PC from now (1 = next).
  void ScheduleMovement(uint32_t afterCalls, int32_t x, int32_t y) {
    mouse_.Queue(calls_ + afterCalls, x, y);
  }

  // --- the user side's interface ---
  MouseRange Range() const override { return mouse_.Range(); }
  void QueueMovement(int32_t x, int32_t y) override { mouse_.Queue(0, x, y); }
  void DeliverMovements() override { mouse_.DeliverDue(calls_); }
  bool HandlerInstalled() const override { return mouse_.HandlerInstalled(); }
  Frontend* frontend() const { return frontend_; }
  std::vector<std::string> LeakReport() const { return xms_.LeakReport(); }

 private:
  friend void SwitchOn(Machine& machine, Frontend* frontend);
  friend void SwitchOff();
  friend Machine& EnterPc();
  void Attach(Frontend* frontend);
  // A call of pc.h or runtime.h coming in: a stop signal that came is acted on,
  // and outside the event routine the call is counted and the movements
  // due are delivered before it goes on.
  void Enter() {
    CheckStop();
    if (mouse_.InRoutine()) return;
    ++calls_;
    mouse_.DeliverDue(calls_);
  }

  MachineConfig config_;
  EntryGate gate_;
  VideoBios video_;
  Memory memory_;
  XmsDriver xms_;
  MouseDriver mouse_;
  DosRuntime dos_;
  RetracePort retrace_;
  Frontend* frontend_ = nullptr;
  uint64_t calls_ = 0;
};

// The one way of a pc.h or runtime.h function into the machine switched on:
// entered (see Machine::Enter) before the function does anything else; a
// fault while none is switched on.
Machine& EnterPc();
// The machine switched on, or nullptr when none is.
Machine* CurrentMachine();
// The one way to start a machine (host main, web page, benchmarks, tests):
// frontend (nullptr: none) becomes its user side, and the calls of pc.h and
// runtime.h reach it from now, with the quick answers of its devices. A machine
// switched on before is switched off; so is one that is destroyed.
void SwitchOn(Machine& machine, Frontend* frontend);
void SwitchOff();

}  // namespace emu
