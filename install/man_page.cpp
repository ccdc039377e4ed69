// Writes a host program's manual page (section 6) on standard output:
// man_page <program> <what it is>. The build runs it for each program.
#include <cstdio>

#include "pc/emu/frontend/help.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: man_page <program> <what it is>\n");
    return 2;
  }
  emu::PrintManPage(stdout, argv[1], argv[2]);
  return 0;
}
