// The frame: page cache protocol, pixels, rectangles, lines, colours and
// the copy to video memory.
#include "gfx/pointer.h"
#include "tests/support/graphics_fixture.h"

namespace {

class FrameTest : public GraphicsTest {};

TEST_F(FrameTest, PixelsOffTheScreenWriteAndMoveNothing) {
  FillRect(0, 0, 639, 479, 0x1234);
  uint32_t moves = pc().xms().Moves();
  for (auto [x, y] : {std::pair{640, 0}, {-1, 5}, {0, 480}, {-1, -1}}) PutPixel(x, y, 0xFFFF);
  EXPECT_EQ(pc().xms().Moves(), moves);
  EXPECT_EQ(WindowPage, 0);
  for (uint32_t i = 0; i < 32768; i += 2) ASSERT_EQ(BufferWord(i), 0x1234);
}

TEST_F(FrameTest, PixelsLandInTheirPageAtTheirByte) {
  struct Case {
    int32_t x, y, page;
    uint32_t position;
  } cases[] = {{383, 25, 0, 32766}, {384, 25, 1, 0}, {128, 51, 2, 0}, {639, 479, 18, 614398 - 18 * 32768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    PutPixel(c.x, c.y, 0xBEEF);
    EXPECT_EQ(WindowPage, c.page);
    EXPECT_EQ(BufferWord(c.position), 0xBEEF);
    EXPECT_EQ(Frame(c.x, c.y), 0xBEEF);
  }
}

TEST_F(FrameTest, AlternatingPagesWritesBackAndReloadsEveryTime) {
  PutPixel(383, 25, 1);
  uint32_t moves = pc().xms().Moves();
  PutPixel(384, 25, 2);
  PutPixel(383, 25, 3);
  PutPixel(384, 25, 4);
  EXPECT_EQ(pc().xms().Moves() - moves, 6u);
  EXPECT_EQ(Frame(383, 25), 3);
  EXPECT_EQ(Frame(384, 25), 4);
}

TEST_F(FrameTest, FillRectClampsToTheScreen) {
  FillRect(-10, -10, 700, 500, 0x07E0);
  for (uint32_t y = 0; y < 480; y += 7)
    for (uint32_t x = 0; x < 640; x += 3) ASSERT_EQ(Frame(x, y), 0x07E0);
  EXPECT_EQ(Frame(639, 479), 0x07E0);
}

// A rectangle cut at the right edge stops at each row's end: the next row's
// first pixels keep their colour.
TEST_F(FrameTest, FillRectPastTheRightEdgeLeavesTheNextRowAlone) {
  FillRect(0, 0, 639, 479, 0);
  FillRect(600, 10, 700, 12, 0xF800);
  for (int32_t y = 10; y <= 13; ++y) {
    SCOPED_TRACE(y);
    EXPECT_EQ(Frame(0, static_cast<uint32_t>(y)), 0);
    EXPECT_EQ(Frame(599, static_cast<uint32_t>(y)), 0);
    EXPECT_EQ(Frame(639, static_cast<uint32_t>(y)), y <= 12 ? 0xF800 : 0);
  }
}

TEST_F(FrameTest, FillRectWithoutRowsStillWritesBackAndReloads) {
  FillRect(0, 0, 639, 479, 0);
  for (auto [y1, y2] : {std::pair{10, 5}, {480, 500}}) {
    uint32_t moves = pc().xms().Moves();
    FillRect(0, y1, 639, y2, 0xFFFF);
    EXPECT_EQ(pc().xms().Moves() - moves, 2u);
  }
  EXPECT_EQ(Frame(0, 7), 0);
}

TEST_F(FrameTest, FillRectKeepsPixelsOfTheCachedPageAndMirrorsItAfterwards) {
  FillRect(0, 0, 639, 479, 0);
  PutPixel(5, 2, 0xAAAA);  // page 0, not yet written back
  FillRect(0, 10, 9, 11, 0x5555);
  EXPECT_EQ(WindowPage, 0);
  EXPECT_EQ(BufferWord(2 * 1280 + 10), 0xAAAA);
  EXPECT_EQ(BufferWord(10 * 1280), 0x5555);
  EXPECT_EQ(BufferWord(0), 0);  // the colour row is gone from the buffer
  EXPECT_EQ(Frame(5, 2), 0xAAAA);
  EXPECT_EQ(Frame(9, 11), 0x5555);
  EXPECT_EQ(Frame(10, 11), 0);
}

TEST_F(FrameTest, RgbKeepsTheTopBitsOfEachChannel) {
  struct Case {
    uint16_t r, g, b;
    Color expected;
  } cases[] = {{255, 0, 0, 0xF800},     {0, 255, 0, 0x07E0},  {0, 0, 255, 0x001F},
               {255, 255, 255, 0xFFFF}, {57, 38, 21, 0x3922}, {256, 0, 0, 0x0000}};
  for (const Case& c : cases) EXPECT_EQ(Rgb(c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
}

TEST_F(FrameTest, LinesIncludeBothEndsInEitherDirection) {
  FillRect(0, 0, 639, 479, 0);
  HLine(570, 100, 560, 0x00FF);
  VLine(5, 7, 7, 0x0F0F);
  VLine(20, 30, 25, 0x0F0F);
  int count = 0;
  for (uint32_t x = 550; x < 580; ++x) count += Frame(x, 100) == 0x00FF;
  EXPECT_EQ(count, 11);
  EXPECT_EQ(Frame(560, 100), 0x00FF);
  EXPECT_EQ(Frame(570, 100), 0x00FF);
  EXPECT_EQ(Frame(5, 7), 0x0F0F);
  EXPECT_EQ(Frame(5, 6), 0);
  EXPECT_EQ(Frame(5, 8), 0);
  for (uint32_t y = 25; y <= 30; ++y) EXPECT_EQ(Frame(20, y), 0x0F0F);
  EXPECT_EQ(Frame(20, 31), 0);
}

TEST_F(FrameTest, PixelsReachTheScreenOnlyThroughPresent) {
  FillRect(0, 0, 639, 479, 0x1111);
  PutPixel(0, 0, 0xAAAA);
  PutPixel(639, 479, 0xBBBB);
  PutPixel(320, 240, 0xCCCC);
  EXPECT_EQ(ScreenPixel(639, 479), 0);
  uint32_t moves = pc().xms().Moves(), windows = pc().video().WindowSets();
  Present();
  EXPECT_EQ(pc().xms().Moves() - moves, 11u);
  EXPECT_EQ(pc().video().WindowSets() - windows, 10u);
  EXPECT_EQ(CurrentBank, 10);
  EXPECT_EQ(ScreenPixel(0, 0), 0xAAAA);
  EXPECT_EQ(ScreenPixel(639, 479), 0xBBBB);
  EXPECT_EQ(ScreenPixel(320, 240), 0xCCCC);
  EXPECT_EQ(ScreenPixel(1, 0), 0x1111);
  EXPECT_EQ(WindowPage, 9);  // Present leaves the cache as it was
}

TEST_F(FrameTest, CommonFormPresentDoesNotWaitForTheRetrace) {
  FillRect(0, 0, 639, 479, 0);
  uint64_t clock = front().clock;
  Present();
  EXPECT_EQ(front().clock, clock);  // the retrace port was never read
}

}  // namespace

// Cards with a window granularity under 64 KB: every window position is the
// 64 KB bank in their units, so Present and the direct pixels of the
// pointer land where a 64 KB card puts them. A BIOS without 4F01h is
// driven as a 64 KB one.
TEST_F(FrameTest, PresentAndDirectPixelsLandAtTheirBytesAtEveryGranularity) {
  struct Case {
    uint16_t granularityKb;
    bool modeInformation;
  } cases[] = {{4, true}, {8, true}, {16, true}, {32, true}, {64, true}, {64, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.granularityKb << " KB" << (c.modeInformation ? "" : ", no 4F01h"));
    Start(Settings([&](emu::MachineConfig& m) {
      m.vesaGranularityKb = c.granularityKb;
      m.vesaModeInformation = c.modeInformation;
    }));
    StartGraphics();
    for (uint32_t y = 0; y < 480; ++y)
      for (uint32_t x = 0; x < 640; ++x) PutPixel(x, y, static_cast<Color>(x * 3 + y * 640 + 1));
    Present();
    uint32_t wrong = 0;
    for (uint32_t y = 0; y < 480; ++y)
      for (uint32_t x = 0; x < 640; ++x)
        wrong += ScreenPixel(x, y) != static_cast<uint16_t>(x * 3 + y * 640 + 1);
    EXPECT_EQ(wrong, 0u);
    // (384, 153) is the last pixel of bank 2; (639, 479) lies in bank 9
    for (auto [x, y] : {std::pair{384, 153}, {385, 153}, {639, 479}, {0, 0}}) {
      VramPutPixel(x, y, 0xBEEF);
      EXPECT_EQ(ScreenPixel(x, y), 0xBEEF) << x << "," << y;
      EXPECT_EQ(VramGetPixel(x, y), 0xBEEF) << x << "," << y;
      EXPECT_EQ(pc().video().Bank(), CurrentBank * 64 / c.granularityKb);
    }
    GfxDone();
  }
}
