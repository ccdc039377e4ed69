// Picks the frontend: PC_SCRIPT selects the headless one.
#include "pc/emu/frontend/choice.h"

#include <cstdio>
#include <cstdlib>

#include "pc/emu/frontend/headless.h"
#include "pc/emu/frontend/window.h"

namespace emu {

Frontend* StartFrontend(const char* programPath) {
  const char* scriptPath = std::getenv("PC_SCRIPT");
  if (scriptPath == nullptr) return StartWindowFrontend(programPath);
  std::string error;
  std::vector<ScriptEvent> events = ReadScript(scriptPath, error);
  if (!error.empty()) {
    std::fprintf(stderr, "pc: %s\n", error.c_str());
    std::exit(2);
  }
  const char* snapshots = std::getenv("PC_SNAPSHOTS");
  const char* lastScreen = std::getenv("PC_LAST_SCREEN");
  return new HeadlessFrontend(std::move(events), snapshots ? snapshots : "", lastScreen ? lastScreen : "");
}

}  // namespace emu
