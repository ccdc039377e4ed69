// Test fixture: a fresh emulated PC per test, with a frontend that records
// the console and hands out queued keys and lines.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "pc/emu/machine/dos_runtime.h"
#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/power.h"

class TestFrontend : public emu::Frontend {
 public:
  std::string console;
  std::deque<Key> keys;
  std::deque<std::string> lines;  // the lines ReadLine hands out
  bool echoToStdout = false;      // a child process shows its console this way, marking
                                  // text written while a graphics mode is set
  uint64_t clock = 0;
  // The machine's bank switches as the clock was last read, and the clock
  // of the last read before switches that a later read saw: where the last
  // copy began.
  const uint32_t* windowSets = nullptr;
  uint32_t windowSetsAtLastClockRead = 0;
  uint64_t clockBeforeSets = 0;

  void ConsoleWrite(const std::string& bytes) override;
  void ConsoleClear() override { console += "<clear>"; }
  Key WaitKey() override;
  bool KeyWaiting() override { return !keys.empty(); }
  std::string ReadLine() override;
  uint64_t ClockMicros() override {
    if (windowSets && *windowSets != windowSetsAtLastClockRead) {
      clockBeforeSets = clock;
      windowSetsAtLastClockRead = *windowSets;
    }
    return clock += 5;
  }
  int wholeFrames = 0;             // moments the machine offered the screen as a whole frame
  int retraceEnds = 0;             // those that ended a retrace
  uint16_t shownAtRetraceEnd = 0;  // the top left pixel on the screen at the last of those
  void WholeFrame(bool retraceEnded) override {
    ++wholeFrames;
    if (!retraceEnded) return;
    ++retraceEnds;
    shownAtRetraceEnd = video().Pixel(0, 0);
  }
  bool markModes = false;  // console gets "<mode n>" at every mode change
  void ModeChanged(uint16_t mode) override {
    if (markModes) console += "<mode " + std::to_string(mode) + ">";
  }
};

// The default machine with some settings changed, for a set-up in one line:
// Start(Settings([](emu::MachineConfig& m) { m.xms = false; })).
template <class Change>
emu::MachineConfig Settings(Change change) {
  emu::MachineConfig config;
  change(config);
  return config;
}

class PcTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(emu::MachineConfig{}); }
  // Switches a fresh machine on, with the library's state back at zero.
  void Start(const emu::MachineConfig& config);
  emu::Machine& pc() { return *machine_; }
  TestFrontend& front() { return frontend_; }
  // A pixel of the frame block, read from extended memory.
  uint16_t FramePixel(uint32_t x, uint32_t y);
  uint16_t ScreenPixel(uint32_t x, uint32_t y) { return machine_->Video().Pixel(x, y); }
  void PressKey(uint8_t ascii, uint8_t scan = 0) { frontend_.keys.push_back({ascii, scan}); }

 private:
  std::unique_ptr<emu::Machine> machine_;
  TestFrontend frontend_;
};
