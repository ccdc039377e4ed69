// The mouse pointer on the emulated screen, pixel for pixel, and the lock
// against movements that interrupt Present and redraws at any call.
#include <csignal>
#include <cstdlib>
#include <utility>

#include "gfx/bios.h"
#include "gfx/pcx.h"
#include "gfx/pointer.h"
#include "pc/emu/machine/stop_signals.h"
#include "pc/pc.h"
#include "tests/support/child_process.h"
#include "tests/support/graphics_fixture.h"
#include "tests/support/pcx_fixture.h"
#include "tests/support/reference_screen.h"
#include "tests/support/screen_compare.h"

namespace {

// A frame with a different colour at every pixel, so a pixel put back in
// the wrong place shows.
uint16_t Pattern(int x, int y, uint16_t salt) { return static_cast<uint16_t>(x * 7 + y * 640 + salt); }

class PointerTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    bool useMouse = true;
    ASSERT_EQ(GfxInit(useMouse), 0);
    ASSERT_TRUE(useMouse);
  }
  // Draws the pattern into the frame and presents it.
  void PresentPattern(uint16_t salt) {
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) PutPixel(x, y, Pattern(x, y, salt));
    Present();
    salt_ = salt;
  }
  void Move(int x, int y) {
    pc().QueueMovement(x, y);
    pc().DeliverMovements();
  }
  // The screen must be the presented pattern with the arrow at (x, y).
  void ExpectPatternWithArrowAt(int x, int y) {
    reference::Screen expected;
    for (int py = 0; py < 480; ++py)
      for (int px = 0; px < 640; ++px) expected.Set(px, py, Pattern(px, py, salt_));
    reference::Arrow(expected, x, y);
    ExpectScreen(expected);
  }
  void ExpectScreen(const reference::Screen& expected) {
    std::vector<uint16_t> shown;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) shown.push_back(ScreenPixel(x, y));
    ASSERT_TRUE(SameScreen(shown, expected.pixels));
  }
  // SaveUnder must hold the presented pattern under the square at (x, y),
  // every pixel of it on the screen (an arrow's transparent pixel left out
  // of a pass would not show on the screen itself).
  void ExpectSavedSquareAt(int x, int y) {
    for (int row = 0; row < 16; ++row)
      for (int column = 0; column < 16; ++column)
        if (x + column < 640 && y + row < 480) {
          ASSERT_EQ(SaveUnder[row * 16 + column], Pattern(x + column, y + row, salt_))
              << row << ", " << column;
        }
  }
  void ExpectBankKnown() {
    EXPECT_TRUE(CurrentBank == pc().video().Bank() || CurrentBank > 9)
        << CurrentBank << " vs " << pc().video().Bank();
  }
  uint16_t salt_ = 0;
};

TEST_F(PointerTest, IsDrawnWholeAtTheTopLeftAndOnlyItsTipAtTheBottomRight) {
  PresentPattern(1);
  Move(0, 0);
  ExpectPatternWithArrowAt(0, 0);
  EXPECT_EQ(ScreenPixel(0, 0), 0x0000);
  EXPECT_EQ(ScreenPixel(1, 2), 0xFFFF);
  Move(639, 479);
  ExpectPatternWithArrowAt(639, 479);
  EXPECT_EQ(ScreenPixel(639, 479), 0x0000);
  EXPECT_EQ(PointerX, 639);
  EXPECT_EQ(PointerY, 479);
}

TEST_F(PointerTest, MovementsPastTheRangesStopAtTheirEnds) {
  struct Case {
    int x, y, shownX, shownY;
  } cases[] = {{700, 600, 639, 479}, {-40, -3, 0, 0}, {-1, 480, 0, 479}, {640, 10, 639, 10}};
  PresentPattern(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    Move(c.x, c.y);
    uint16_t x = 0, y = 0;
    MouseGetPosition(x, y);
    EXPECT_EQ(x, c.shownX);
    EXPECT_EQ(y, c.shownY);
    EXPECT_EQ(PointerX, c.shownX);  // what the event routine was handed
    EXPECT_EQ(PointerY, c.shownY);
  }
  ExpectPatternWithArrowAt(639, 10);
}

TEST_F(PointerTest, MovingOverAnUnchangedFrameLeavesExactlyTheFrameBehind) {
  PresentPattern(2);
  for (auto [x, y] : {std::pair{100, 100}, {108, 104}, {300, 45}, {633, 200}, {5, 470}}) {
    Move(x, y);
    ExpectPatternWithArrowAt(x, y);
    ExpectSavedSquareAt(x, y);
    ExpectBankKnown();
  }
}

// The window moves only where the bank of an access differs from the bank
// of the one before: counted here from that rule over the three passes
// (put back, save, draw), each over the square's pixels on the screen.
uint32_t WindowMovesForRedraw(int oldX, int oldY, int newX, int newY, uint16_t bank) {
  uint32_t moves = 0;
  auto pass = [&](int left, int top) {
    for (int y = top; y < top + 16; ++y)
      for (int x = left; x < left + 16; ++x) {
        if (x >= 640 || y >= 480) continue;
        uint16_t pixelBank = static_cast<uint16_t>((y * 1280 + 2 * x) >> 16);
        if (pixelBank != bank) ++moves, bank = pixelBank;
      }
  };
  pass(oldX, oldY);
  pass(newX, newY);
  pass(newX, newY);
  return moves;
}

TEST_F(PointerTest, RowsThatStraddleABankBoundaryMoveTheWindowWherePixelsChangeBank) {
  PresentPattern(8);
  // Bank 1 starts at row 51, column 128: these squares cross it inside a
  // row, at its start, and not at all.
  const std::pair<int, int> moves[] = {{120, 40}, {125, 44}, {128, 50}, {100, 45}, {633, 300}, {120, 45}};
  int x = PointerX, y = PointerY;
  for (auto [nx, ny] : moves) {
    SCOPED_TRACE(testing::Message() << nx << "," << ny);
    uint32_t before = pc().video().WindowSets();
    uint32_t expected = WindowMovesForRedraw(x, y, nx, ny, CurrentBank);
    Move(nx, ny);
    EXPECT_EQ(pc().video().WindowSets() - before, expected);
    ExpectPatternWithArrowAt(nx, ny);
    ExpectSavedSquareAt(nx, ny);
    ExpectBankKnown();
    x = nx, y = ny;
  }
}

// Calls that the emulated PC answers on a quick path still deliver a
// movement that falls due at them, not at some later call.
TEST_F(PointerTest, AMovementDueAtAQuickCallArrivesAtThatCall) {
  static uint16_t object;
  static uint32_t recordAt;
  MoveRecord = {2, 0, RealAddressOf(object), FrameHandle, 0};
  recordAt = RealAddressOf(MoveRecord);
  const std::pair<const char*, void (*)()> calls[] = {
      {"VideoPeek", [] { VideoPeek(100); }},
      {"VideoPoke", [] { VideoPoke(100, 0x1234); }},
      {"RealAddress", [] { RealAddressOf(object); }},
      {"an XMS move", [] { XmsMoveRecordAt(recordAt); }},
  };
  uint16_t x = 200;
  for (auto [name, call] : calls) {
    SCOPED_TRACE(name);
    call();  // once before, so that any quick answer is in place
    pc().ScheduleMovement(1, ++x, 100);
    call();
    EXPECT_EQ(MouseX, x);
  }
}

// The event routine's own calls take the quick answers, as they deliver
// and count nothing; a stop signal that comes inside the routine still
// ends the run at the routine's next call.
TEST_F(PointerTest, AStopSignalInsideTheEventRoutineEndsTheRunAtItsNextCall) {
  ChildResult r = RunInChild([this] {
    emu::InstallStopSignals(nullptr);
    Regs install;
    install.ax = 0x000C;
    install.cx = 1;
    uint32_t entry = MouseEntry([](uint16_t, uint16_t) {
      VideoPoke(100, 1);
      VideoPoke(100, 2);  // the quick way
      raise(SIGTERM);
      VideoPoke(100, 3);
      std::_Exit(5);  // the signal was missed
    });
    install.es = static_cast<uint16_t>(entry >> 16);
    install.dx = static_cast<uint16_t>(entry);
    Intr(0x33, install);
    pc().QueueMovement(5, 5);
    pc().DeliverMovements();
  });
  EXPECT_EQ(r.signal, SIGTERM) << r.output;
}

// A stop signal closes the quick paths as well: the very next call, of any
// kind, ends the run by the signal. So does one that came while a
// pending movement held them closed and its delivery (as in a wait's turn)
// opened them again.
TEST_F(PointerTest, AStopSignalEndsTheRunAtTheNextCallEvenOnAQuickPath) {
  static uint16_t object;
  static uint32_t recordAt;
  MoveRecord = {2, 0, RealAddressOf(object), FrameHandle, 0};
  recordAt = RealAddressOf(MoveRecord);
  const std::pair<const char*, void (*)()> calls[] = {
      {"VideoPeek", [] { VideoPeek(100); }},
      {"VideoPoke", [] { VideoPoke(100, 0x1234); }},
      {"RealAddress", [] { RealAddressOf(object); }},
      {"an XMS move", [] { XmsMoveRecordAt(recordAt); }},
  };
  HidePointer(true);  // the event routine then makes no calls of its own
  for (bool whileClosed : {false, true})
    for (auto [name, call] : calls) {
      SCOPED_TRACE(std::string(name) + (whileClosed ? ", the signal while a movement was pending" : ""));
      ChildResult r = RunInChild([this, call = call, whileClosed] {
        emu::InstallStopSignals(nullptr);
        call();  // once before, so that any quick answer is in place
        if (whileClosed) pc().QueueMovement(5, 5);
        raise(SIGTERM);
        if (whileClosed) pc().DeliverMovements();
        call();
      });
      EXPECT_EQ(r.signal, SIGTERM) << r.output;
    }
}

TEST_F(PointerTest, HidingPutsTheSquareBackAndShowingDrawsAtTheNewestPosition) {
  PresentPattern(3);
  Move(200, 150);
  HidePointer(true);
  ExpectPatternWithArrowAt(-100, -100);  // no arrow at all
  EXPECT_EQ(PointerX, 200);
  EXPECT_EQ(PointerY, 150);
  VramPutPixel(205, 155, 0x1234);  // drawn while hidden where the square was saved
  Move(250, 160);                  // hidden: only the position is kept, the old square not put back
  EXPECT_EQ(ScreenPixel(205, 155), 0x1234);
  VramPutPixel(205, 155, Pattern(205, 155, 3));
  ExpectPatternWithArrowAt(-100, -100);
  HidePointer(false);
  ExpectPatternWithArrowAt(250, 160);
}

TEST_F(PointerTest, PresentDrawsTheNewFrameWithTheArrowWhereTheDriverSaysNow) {
  PresentPattern(4);
  Move(50, 60);
  pc().ScheduleMovement(5, 400, 300);  // during the copy
  PresentPattern(5);
  ExpectPatternWithArrowAt(400, 300);
  EXPECT_EQ(CurrentBank, pc().video().Bank());
}

TEST_F(PointerTest, AMovementAtAnyCallDuringPresentLeavesAConsistentScreen) {
  PresentPattern(6);
  Move(300, 40);
  pc().CountCalls(true);
  uint64_t before = pc().Calls();
  Present();
  uint64_t callsInPresent = pc().Calls() - before;
  ASSERT_GT(callsInPresent, 500u);
  for (uint64_t n = 1; n <= callsInPresent + 2; ++n) {
    SCOPED_TRACE(n);
    int x = n % 2 ? 290 : 310, y = n % 2 ? 45 : 40;  // squares that straddle banks 0 and 1
    pc().ScheduleMovement(static_cast<uint32_t>(n), x, y);
    Present();
    ExpectPatternWithArrowAt(PointerX, PointerY);
    ExpectBankKnown();
    // A movement during the final redraw is only recorded; the next
    // Present draws the arrow where the mouse is.
    Present();
    ExpectPatternWithArrowAt(x, y);
    if (HasFatalFailure()) return;
  }
}

TEST_F(PointerTest, AMovementAtAnyCallDuringARedrawLeavesAConsistentScreen) {
  PresentPattern(7);
  Move(320, 48);
  pc().CountCalls(true);
  uint64_t before = pc().Calls();
  HidePointer(false);
  uint64_t callsInRedraw = pc().Calls() - before;
  ASSERT_GT(callsInRedraw, 700u);
  for (uint64_t n = 1; n <= callsInRedraw + 2; ++n) {
    SCOPED_TRACE(n);
    int x = 320 + static_cast<int>(n % 3), y = 48 - static_cast<int>(n % 5);
    pc().ScheduleMovement(static_cast<uint32_t>(n), x, y);
    HidePointer(false);  // a redraw of the main program
    ExpectPatternWithArrowAt(PointerX, PointerY);
    ExpectBankKnown();
    Present();  // the next redraw takes the newest position
    ExpectPatternWithArrowAt(x, y);
    if (HasFatalFailure()) return;
  }
}

// The loader's calls (address lookups, moves) take quick paths
// when nothing is pending; each must still count, and a movement due at
// any of them must be delivered at that very call.
TEST_F(PointerTest, AMovementDueAtAnyCallOfLoadPcxIsDeliveredAtThatCall) {
  GiveFile("tiny.pcx", Concat({PcxHeader(5, 3, 8), Literal({1, 2, 200, 4, 5}), RunOf(10, 7), PaletteTail()}));
  uint16_t xAfterLoad = 0;
  pc().CountCalls(true);
  auto calls = [&] {
    ImageRecord image{};
    uint64_t before = pc().Calls();
    EXPECT_EQ(LoadPcx("tiny.pcx", image), 0);
    uint64_t made = pc().Calls() - before;
    xAfterLoad = PointerX;
    FreeImage(image);
    return made;
  };
  uint64_t inLoad = calls();
  ASSERT_GT(inLoad, 30u);  // 15 moves, the reads, seeks and look-ups around them
  for (uint64_t n = 1; n <= inLoad + 1; ++n) {
    SCOPED_TRACE(n);
    Move(100, 100);
    pc().ScheduleMovement(static_cast<uint32_t>(n), 200, 150);
    uint64_t made = calls();
    EXPECT_EQ(made, inLoad);
    EXPECT_EQ(xAfterLoad, n <= inLoad ? 200 : 100);
    pc().DeliverMovements();
  }
}

class NoMouseTest : public PcTest {};

TEST_F(NoMouseTest, WithoutADriverPresentNeverCallsTheMouseAndDrawsNoArrow) {
  Start(Settings([](emu::MachineConfig& m) { m.mouse = false; }));
  bool useMouse = true;
  ASSERT_EQ(GfxInit(useMouse), 0);
  uint32_t calls = pc().mouse().Calls();
  FillRect(0, 0, 639, 479, 0x4321);
  pc().QueueMovement(10, 10);
  Present();
  HidePointer(false);
  EXPECT_EQ(pc().mouse().Calls(), calls);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(ScreenPixel(x, y), 0x4321);
}

// The pointer's own pixel access: straight into video memory, each pixel in
// its word of the right bank (also either side of a bank's end), and the
// positions off the screen neither written nor read.
TEST_F(GraphicsTest, VideoPixelsAreWrittenAndReadInPlaceAndOnlyOnTheScreen) {
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) PutPixel(x, y, Pattern(x, y, 5));
  Present();
  const struct {
    uint16_t x, y;
  } onScreen[] = {{0, 0}, {127, 51}, {128, 51}, {255, 102}, {256, 102}, {639, 479}};
  reference::Screen expected;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) expected.Set(x, y, Pattern(x, y, 5));
  uint16_t color = 0x8421;
  for (const auto& p : onScreen) {
    VramPutPixel(p.x, p.y, ++color);
    expected.Set(p.x, p.y, color);
  }
  for (const auto& p : onScreen)  // each read after a write in another bank
    EXPECT_EQ(VramGetPixel(p.x, p.y), expected.pixels[p.y * 640 + p.x]) << p.x << ", " << p.y;
  for (const auto& p : {std::pair<uint16_t, uint16_t>{640, 0}, {0, 480}, {65535, 65535}}) {
    VramPutPixel(p.first, p.second, 0xFFFF);
    EXPECT_EQ(VramGetPixel(p.first, p.second), 0) << p.first << ", " << p.second;
  }
  std::vector<uint16_t> shown;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) shown.push_back(ScreenPixel(x, y));
  EXPECT_TRUE(SameScreen(shown, expected.pixels));
  const uint8_t* past = pc().Video().Memory() + 640 * 480 * 2;  // the first byte after the screen
  EXPECT_EQ(past[0] | past[1], 0);
}

}  // namespace
