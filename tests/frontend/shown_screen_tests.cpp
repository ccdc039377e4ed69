// The frontends' changed-screen decision, without a display: what is
// handed to the window's texture or the page's canvas and what is not.
#include <gtest/gtest.h>

#include <vector>

#include "pc/emu/frontend/shown_screen.h"

namespace {

// A texture or a canvas holds nothing until a screen is uploaded: the first
// screen is uploaded even when it is all black, like the kept copy before
// it; after that only a changed screen is, down to its last byte, and a new
// texture (or a cleared canvas) takes the screen again.
TEST(ShownScreen, UploadsTheFirstScreenEvenBlackThenOnlyChanges) {
  emu::ShownScreen shown;
  std::vector<uint8_t> screen(emu::ShownScreen::Bytes, 0);
  EXPECT_TRUE(shown.Take(screen.data()));
  EXPECT_FALSE(shown.Take(screen.data()));
  screen.back() = 0x5A;
  EXPECT_TRUE(shown.Take(screen.data()));
  EXPECT_EQ(shown.Data()[emu::ShownScreen::Bytes - 1], 0x5A);
  EXPECT_FALSE(shown.Take(screen.data()));
  shown.Forget();
  EXPECT_TRUE(shown.Take(screen.data()));
  EXPECT_FALSE(shown.Take(screen.data()));
}

}  // namespace
