// Picks the frontend: PC_SCRIPT selects the headless one.
#include "pc/emu/frontend/choice.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pc/emu/frontend/headless.h"
#include "pc/emu/frontend/window.h"

namespace emu {

Frontend* StartFrontend(const char* programPath) {
  const char* scriptPath = std::getenv("PC_SCRIPT");
  if (scriptPath == nullptr) return StartWindowFrontend(programPath);
  struct stat about;
  std::ifstream in(scriptPath);
  std::stringstream text;
  // A folder opens as a stream but reads as nothing: it is no script.
  if (stat(scriptPath, &about) != 0 || S_ISDIR(about.st_mode) || !in) {
    std::fprintf(stderr, "pc: cannot read the script %s\n", scriptPath);
    std::exit(2);
  }
  text << in.rdbuf();
  std::string error;
  std::vector<ScriptEvent> events = ParseScript(text.str(), error);
  if (!error.empty()) {
    std::fprintf(stderr, "pc: %s\n", error.c_str());
    std::exit(2);
  }
  const char* snapshots = std::getenv("PC_SNAPSHOTS");
  const char* lastScreen = std::getenv("PC_LAST_SCREEN");
  return new HeadlessFrontend(std::move(events), snapshots ? snapshots : "", lastScreen ? lastScreen : "");
}

}  // namespace emu
