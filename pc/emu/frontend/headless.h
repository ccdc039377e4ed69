// The headless frontend: input from a script, console text on stdout,
// snapshots of the screen as PNG files.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <string>
#include <vector>

#include "pc/emu/frontend/script.h"
#include "pc/emu/machine/user_side.h"
#include "pc/shared/script_rules.h"

namespace emu {

class HeadlessFrontend : public Frontend, private script::Player {
 public:
  // snapshotDir: where key and line events save the screen; lastScreen: the
  // file for the screen as it is when graphics mode is left (each empty: none).
  HeadlessFrontend(std::vector<ScriptEvent> events, std::string snapshotDir, std::string lastScreen);
  void ConsoleWrite(const std::string& bytes) override;
  void ConsoleClear() override {}
  Key WaitKey() override;
  bool KeyWaiting() override;
  std::string ReadLine() override;
  uint64_t ClockMicros() override { return clock_ += 5; }
  void Shutdown() override;
  void Stopped() override {}  // the console is written through as it goes
  void LeavingGraphics() override;

 private:
  // The script's events for the rules both PCs follow.
  bool AtEnd() override { return next_ >= events_.size(); }
  script::Kind Current() override;
  uint32_t CurrentIdleCount() override { return events_[next_].count; }
  void DeliverCurrentMouse() override;
  void Advance() override { ++next_; }
  void Snapshot() override;
  [[noreturn]] void Misfit(const char* asked, bool ended) override;
  void Save(const std::string& path, const char* what);
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  std::string snapshotDir_;
  std::string lastScreen_;
  uint64_t clock_ = 0;
  bool failed_ = false;  // a file could not be written: the run ends with that alone
};

}  // namespace emu
