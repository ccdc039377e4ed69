// Reading screenshots of a DOS with the pointer over a known frame: where
// the arrow rests, and whether a screenshot taken in motion holds only the
// frame and one arrow (drawn in bands, perhaps torn at a row).
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/reference_screen.h"

namespace arrow_screenshots {

using Pixels = std::vector<uint16_t>;
constexpr int Width = 640, Height = 480;

// Every place where a whole arrow shows.
std::vector<std::pair<int, int>> WholeArrows(const Pixels& s);
// The pointer position at which the screen is exactly frameFor(x, y), if any.
bool LocateRest(const Pixels& s, const std::function<reference::Screen(int, int)>& frameFor, int& x, int& y);
// "" when the screenshot is the frame with one arrow, perhaps torn; else why
// not. pieces: the bands and split rows seen.
std::string MotionFault(const Pixels& s, const Pixels& frame, int& pieces);

}  // namespace arrow_screenshots
