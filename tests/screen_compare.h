// Snapshots against the screen model, pixel for pixel.
#pragma once
#include <gtest/gtest.h>

#include "tests/program_runner.h"
#include "tests/reference_screen.h"

// Success when every pixel matches; else how many differ and the first.
testing::AssertionResult SameScreen(const Snapshot& snap, const reference::Screen& expected);
