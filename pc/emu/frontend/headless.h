// The headless frontend: input from a script, console text on stdout,
// snapshots of the screen as PNG files.
#pragma once
#include <string>
#include <vector>

#include "pc/emu/frontend/frontend.h"
#include "pc/emu/frontend/script.h"

namespace emu {

class HeadlessFrontend : public Frontend {
 public:
  HeadlessFrontend(std::vector<ScriptEvent> events, std::string snapshotDir);
  void ConsoleWrite(const std::string& bytes) override;
  void ConsoleClear() override {}
  Key WaitKey() override;
  bool KeyWaiting() override;
  std::string ReadLine() override;
  uint64_t ClockMicros() override { return clock_ += 5; }
  void Shutdown() override;

 private:
  void DeliverLeadingMouse();
  void Meet(ScriptEvent& e);
  [[noreturn]] void Misfit(const char* asked);
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  std::vector<bool> met_;
  std::string snapshotDir_;
  uint64_t clock_ = 0;
};

}  // namespace emu
