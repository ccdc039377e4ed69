// The extended-key split of ReadKey (see key_split.h).
#include "pc/shared/key_split.h"

uint8_t KeySplit::TakeScan() {
  pending_ = false;
  return scan_;
}

uint8_t KeySplit::Split(uint8_t ascii, uint8_t scan, bool extended) {
  if (!extended) return ascii;
  pending_ = true;
  scan_ = scan;
  return 0;
}
