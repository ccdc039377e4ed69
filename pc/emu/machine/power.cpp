// The end of a run: leaks reported, the frontend shut down, the process
// ended.
#include "pc/emu/machine/power.h"

#include <cstdio>
#include <cstdlib>

#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/stop_signals.h"

namespace emu {

namespace {
void (*powerOffHook)(int) = nullptr;

// 1244 as "1,244".
std::string Grouped(uint32_t n) {
  std::string digits = std::to_string(n);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// "pc: stopped by SIGINT; 3 XMS blocks (1,244 KB) were in use"
std::string StopLine(int number) {
  std::string line = std::string("pc: stopped by ") + StopSignalName(number);
  uint32_t blocks = 0, kb = 0;
  if (Machine* machine = CurrentMachine())
    for (const XmsBlock& block : machine->XmsBlocks()) ++blocks, kb += block.sizeKb;
  if (blocks == 1) line += "; 1 XMS block (" + Grouped(kb) + " KB) was in use";
  if (blocks > 1) line += "; " + std::to_string(blocks) + " XMS blocks (" + Grouped(kb) + " KB) were in use";
  return line;
}
}  // namespace

void SetPowerOffHook(void (*hook)(int status)) { powerOffHook = hook; }

void PowerOff(int status, RunEnd end) {
  if (powerOffHook != nullptr) powerOffHook(status);
  // Console output that did not arrive is a failed run, whatever the program said.
  if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && status == 0) {
    std::fprintf(stderr, "pc: the console output could not be written\n");
    status = 4;
  }
  if (Machine* machine = CurrentMachine()) {
    if (end == RunEnd::Program)
      for (const std::string& line : machine->LeakReport()) std::fprintf(stderr, "%s\n", line.c_str());
    if (Frontend* frontend = machine->frontend()) frontend->Shutdown();
  }
  std::fflush(stderr);
  std::exit(status);
}

void PowerOffBySignal(int number) {
  if (powerOffHook != nullptr) powerOffHook(128 + number);
  std::fflush(stdout);
  if (Machine* machine = CurrentMachine())
    if (Frontend* frontend = machine->frontend()) frontend->Stopped();
  std::fprintf(stderr, "%s\n", StopLine(number).c_str());
  std::fflush(stderr);
  DieBySignal(number);
}

}  // namespace emu
