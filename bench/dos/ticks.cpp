// Prints the BIOS tick count ("ticks: <n>"): run before a program starts and
// after it ends, it times the whole run (tools/dos/bench_dos.sh).
#include "bench/dos/ticks.h"

#include "pc/runtime.h"

int main() {
  WriteLn(ShortString("ticks: ").AppendDecimal(static_cast<int32_t>(Ticks())));
  return 0;
}
