// XMSFREE.COM: writes the free extended memory in KB, so that a run on DOS
// can tell whether a program left a block allocated.
#include "gfx/xms.h"
#include "pc/runtime.h"

int main() {
  uint16_t total = 0, largest = 0;
  if (XmsDetect() == 0) XmsQueryFree(total, largest);
  WriteLn(ShortString().AppendDecimal(total));
  return 0;
}
