// ReadKey's two calls for an extended key, the same on both PCs: 0 first,
// then the key's scan code at the next call.
#pragma once
#include <stdint.h>

class KeySplit {
 public:
  // True while an extended key's scan code waits for the next ReadKey.
  bool Pending() const { return pending_; }
  // The waiting scan code, now taken.
  uint8_t TakeScan();
  // What ReadKey answers for a key: its code, or 0 for an extended key,
  // whose scan code then waits.
  uint8_t Split(uint8_t ascii, uint8_t scan, bool extended);
  void Reset() { pending_ = false, scan_ = 0; }

 private:
  bool pending_ = false;
  uint8_t scan_ = 0;
};
