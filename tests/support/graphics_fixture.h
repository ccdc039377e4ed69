// A machine with graphics started (common form, no mouse) for drawing tests.
#pragma once
#include "gfx/frame.h"
#include "gfx/gfxinit.h"
#include "tests/support/machine_fixture.h"

class GraphicsTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    StartGraphics();
  }
  void StartGraphics() {
    bool useMouse = false;
    ASSERT_EQ(GfxInit(useMouse), 0);
    front().console.clear();
  }
  // The frame as it is once the cached page is written back.
  uint16_t Frame(uint32_t x, uint32_t y) {
    FlushWindow();
    return FramePixel(x, y);
  }
  uint16_t BufferWord(uint32_t position) {
    return static_cast<uint16_t>(WindowBuffer[position] | (WindowBuffer[position + 1] << 8));
  }
};
