// Screens compared pixel for pixel: snapshots, emulated video memory and
// the screen model, all as 640 x 480 rows of 5:6:5 values.
#pragma once
#include <gtest/gtest.h>
#include <stdint.h>

#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/reference_screen.h"

// Success when every pixel matches; else how many differ and the first.
testing::AssertionResult SameScreen(const std::vector<uint16_t>& actual,
                                    const std::vector<uint16_t>& expected);
inline testing::AssertionResult SameScreen(const Snapshot& snap, const reference::Screen& expected) {
  return SameScreen(snap.pixels, expected.pixels);
}
