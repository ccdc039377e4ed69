// Stand-in until the window exists: names the headless way to run.
#include <cstdio>
#include <cstdlib>

#include "pc/emu/window.h"

namespace emu {
Frontend* StartWindowFrontend(const char* programPath) {
  std::fprintf(stderr, "%s: only headless runs exist yet: set PC_SCRIPT=<script file> (see README)\n",
               programPath);
  std::exit(2);
}
}  // namespace emu
