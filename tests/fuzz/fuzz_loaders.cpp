// libFuzzer targets for the two loaders on the emulated PC: the input is
// handed through the emulated file service as "input.pcx". A run-time
// error 100 is a valid end; any other stop, a block left allocated, or a
// file left open after a return is a crash.
#include <csetjmp>
#include <cstdlib>

#include "gfx/font.h"
#include "gfx/pcx.h"
#include "pc/emu/frontend/null_frontend.h"
#include "pc/emu/machine/dos_runtime.h"
#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/power.h"

namespace {
std::jmp_buf stopped;
int stopStatus = 0;

[[noreturn]] void CatchStop(int status) {
  stopStatus = status;
  std::longjmp(stopped, 1);
}

// Runs one load; checks how it ended. The machine is switched on once: each
// input must leave it as it found it (no block, no open file).
template <class Load>
void RunOne(const uint8_t* data, size_t size, Load load) {
  static emu::Machine machine([] {
    emu::MachineConfig config;
    config.xmsKb = 4096;
    return config;
  }());
  static emu::NullFrontend frontend;
  emu::SwitchOn(machine, &frontend);
  emu::SetPowerOffHook(CatchStop);
  machine.dos().GiveFile("input.pcx", std::vector<uint8_t>(data, data + size));
  if (setjmp(stopped) == 0) {
    load();
    if (machine.dos().OpenFileCount() != 0) std::abort();
  } else if (stopStatus != 100) {
    std::abort();
  } else {
    machine.dos().CloseAll();  // the program ended: DOS closes its files
  }
  if (!machine.XmsBlocks().empty()) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#if defined(FUZZ_PCX)
  RunOne(data, size, [] {
    ImageRecord image{};
    uint8_t result = LoadPcx("input.pcx", image);
    if (result > 5) std::abort();
    if (result == 0) FreeImage(image);
  });
#else
  RunOne(data, size, [] {
    static FontRecord font;
    if (LoadFont("input.pcx", font) > 3) std::abort();
  });
#endif
  return 0;
}
