// A frontend with no user: console text is dropped and a program that asks
// for input is stopped (status 3). For benchmarks and fuzzing.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <cstdio>

#include "pc/emu/machine/power.h"
#include "pc/emu/machine/user_side.h"

namespace emu {
class NullFrontend : public Frontend {
 public:
  void ConsoleWrite(const std::string&) override {}
  void ConsoleClear() override {}
  Key WaitKey() override { NoInput(); }
  bool KeyWaiting() override { return false; }
  std::string ReadLine() override { NoInput(); }
  uint64_t ClockMicros() override { return clock_ += 5; }

 private:
  [[noreturn]] static void NoInput() {
    std::fprintf(stderr, "pc: the program asks for input, and this machine has no user\n");
    PowerOff(3);
  }
  uint64_t clock_ = 0;
};
}  // namespace emu
