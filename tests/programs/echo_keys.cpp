// A program of the terminal tests: it writes the code of every key it reads
// on a line of its own ("27", "0 77" for an extended key), read by waiting
// for it after a "w" and by testing for it in a loop after a "p"; "q" ends it.
#include "pc/runtime.h"

int main() {
  bool polling = false;
  for (;;) {
    while (polling && !KeyPressed()) {
    }
    uint8_t code = ReadKey();
    ShortString line;
    line.AppendDecimal(code);
    if (code == 0) line.AppendChar(' ').AppendDecimal(ReadKey());
    WriteLn(line);
    if (code == 'q') return 0;
    if (code == 'w' || code == 'p') polling = code == 'p';
  }
}
