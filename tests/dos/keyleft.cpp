// KEYLEFT.COM: writes whether a key is waiting in the keyboard buffer, so
// that a run on DOS can tell whether the program before it left one there
// (DOS would take it as typed at the command line).
#include "pc/runtime.h"

int main() {
  WriteLn(KeyPressed() ? "a key is waiting" : "no key is waiting");
  return 0;
}
