// Snapshots against the screen model.
#include "tests/screen_compare.h"

testing::AssertionResult SameScreen(const Snapshot& snap, const reference::Screen& expected) {
  int wrong = 0;
  std::string first;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (snap.at(x, y) != expected.At(x, y) && wrong++ == 0)
        first = std::to_string(x) + "," + std::to_string(y);
  if (wrong == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << wrong << " pixels differ, the first at " << first;
}
