// The emulated PC's drivers at the edges a program may reach, asked through
// pc.h and runtime.h as the library asks them: XMS handles, memory and moves,
// the VESA window, the mouse ranges, DOS file handles and the stop signals.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gfx/xms.h"
#include "pc/emu/machine/stop_signals.h"
#include "pc/pc.h"
#include "pc/runtime.h"
#include "tests/support/child_process.h"
#include "tests/support/driver_move.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/pcx_fixture.h"

namespace {

class EmulatedPcTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    ASSERT_EQ(XmsDetect(), 0);
  }
};

uint8_t bytes[64];
XmsMoveRecord record;

// A refused allocation answers handle 0, whatever the reason: a handle
// taken from a failed call never names another block.
TEST_F(EmulatedPcTest, The33rdHandleIsRefusedWithA1) {
  for (int i = 0; i < 32; ++i) ASSERT_NE(XmsAlloc(1), 0) << i;
  EXPECT_EQ(XmsAlloc(1), 0);
  EXPECT_EQ(XmsError, 0xA1);
}

TEST_F(EmulatedPcTest, TheFreeMemoryQueryAnswersA0WhenAllIsAllocated) {
  Start(Settings([](emu::MachineConfig& m) { m.xmsKb = 600; }));
  ASSERT_EQ(XmsDetect(), 0);
  XmsAlloc(600);
  uint16_t total = 1, largest = 1;
  XmsQueryFree(total, largest);
  EXPECT_EQ(XmsError, 0xA0);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(largest, 0);
}

// A move may reach the last byte of the high memory area and no further
// (the area itself is not memory of this machine: a move there stops it).
TEST_F(EmulatedPcTest, AMoveEndingAtTheHighMemoryAreasEndIsNotALengthError) {
  XmsHandle h = XmsAlloc(1);
  record = {34, 0, 0xFFFFFFF0, h, 0};  // FFFF:FFF0 + 34 is 2 bytes past 110000h
  Regs r = DriverMove(record);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bl(), 0xA7);
  ChildResult exact = RunInChild([h] {
    record = {32, 0, 0xFFFFFFF0, h, 0};
    DriverMove(record);
  });
  EXPECT_EQ(exact.exitCode, 4);
  EXPECT_EQ(exact.output.rfind("pc: XMS move touches unmapped memory at FFFF:FFF0 (32 bytes)\n", 0), 0u)
      << exact.output;
}

// The quick way of a move like the last good one holds only while the
// record's handles stay as they were.
TEST_F(EmulatedPcTest, AMoveWhoseDestinationHandleChangedIsCheckedAnew) {
  XmsHandle large = XmsAlloc(2), small = XmsAlloc(1);
  for (int i = 0; i < 64; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  uint32_t address = RealAddressOf(bytes);
  record = {2, 0, address, large, 10};
  ASSERT_EQ(DriverMove(record).ax, 1);
  record.DestHandle = small;  // another block, the same offset
  ASSERT_EQ(DriverMove(record).ax, 1);
  EXPECT_EQ(pc().XmsData(small)[10], 1);
  record.DestHandle = large;
  record.DestOffset = 1500;
  ASSERT_EQ(DriverMove(record).ax, 1);
  std::memset(pc().XmsData(large) + 1500, 0, 2);
  record.DestHandle = small;  // 1500 is past the small block's end
  Regs r = DriverMove(record);
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bl(), 0xA6);
  EXPECT_EQ(pc().XmsData(large)[1500], 0);
}

// A move of more than a word between a block and conventional memory is
// answered from the last good one's lookups only while its handles stay:
// a block of the other handle is looked up and checked afresh.
TEST_F(EmulatedPcTest, ALongerMoveWhoseBlockHandleChangedIsCheckedAnew) {
  XmsHandle large = XmsAlloc(2), small = XmsAlloc(1);
  for (int i = 0; i < 64; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  const uint32_t address = RealAddressOf(bytes);
  const struct {
    const char* what;
    XmsMoveRecord good, changed;
    uint8_t code;
  } cases[] = {
      {"into a block", {8, 0, address, large, 1500}, {8, 0, address, small, 1500}, 0xA6},
      {"out of a block", {8, large, 1500, 0, address}, {8, small, 1500, 0, address}, 0xA4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    record = c.good;
    ASSERT_EQ(DriverMove(record).ax, 1);
    ASSERT_EQ(DriverMove(record).ax, 1);  // the second from the answer kept
    std::memset(pc().XmsData(large) + 1500, 0xEE, 8);
    std::memset(bytes, 0xCC, 8);
    record = c.changed;  // 1500 is past the small block's end
    Regs r = DriverMove(record);
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.bl(), c.code);
    EXPECT_EQ(pc().XmsData(large)[1500], 0xEE);
    EXPECT_EQ(bytes[0], 0xCC);
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
  }
}

// An object asked for with a larger size than before is mapped for all of it.
TEST_F(EmulatedPcTest, AnObjectAskedForWithAnotherSizeIsMappedAnew) {
  XmsHandle h = XmsAlloc(1);
  for (int i = 0; i < 64; ++i) bytes[i] = static_cast<uint8_t>(i * 5);
  RealAddress(bytes, 2);
  uint32_t whole = RealAddress(bytes, sizeof bytes);
  record = {sizeof bytes, 0, whole, h, 0};
  ASSERT_EQ(DriverMove(record).ax, 1);
  EXPECT_EQ(std::memcmp(pc().XmsData(h), bytes, sizeof bytes), 0);
}

Regs Video(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0) {
  Regs r;
  r.ax = ax, r.bx = bx, r.dx = dx;
  Intr(0x10, r);
  return r;
}

uint16_t CurrentBank() { return Video(0x4F05, 0x0100).dx; }

// 1 MB of video memory is banks 0 to 15; a bank past it leaves the window.
TEST_F(EmulatedPcTest, ABankPastVideoMemoryIsRefusedAndTheWindowStays) {
  ASSERT_EQ(Video(0x4F02, 0x0111).ax, 0x004F);
  const struct {
    uint16_t bank, ax, selected;
  } cases[] = {{15, 0x004F, 15}, {16, 0x014F, 15}, {3, 0x004F, 3}, {0xFFFF, 0x014F, 3}, {0, 0x004F, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bank);
    EXPECT_EQ(Video(0x4F05, 0, c.bank).ax, c.ax);
    Regs asked = Video(0x4F05, 0x0100);
    EXPECT_EQ(asked.ax, 0x004F);
    EXPECT_EQ(asked.dx, c.selected);
  }
}

TEST_F(EmulatedPcTest, AModeSetWithBit15KeepsVideoMemory) {
  ASSERT_EQ(Video(0x4F02, 0x0111).ax, 0x004F);
  VideoPoke(100, 0xABCD);
  ASSERT_EQ(Video(0x4F02, 0x8111).ax, 0x004F);
  EXPECT_EQ(VideoPeek(100), 0xABCD);
  ASSERT_EQ(Video(0x4F02, 0x0111).ax, 0x004F);
  EXPECT_EQ(VideoPeek(100), 0);
}

// The last bank's last byte is video memory's last: a word from there wraps
// to its first byte, and a move through the window stops at its end.
TEST_F(EmulatedPcTest, TheLastBankEndsAtVideoMemorysEnd) {
  ASSERT_EQ(Video(0x4F02, 0x0111).ax, 0x004F);
  Video(0x4F05, 0, 15);
  VideoPoke(0xFFFF, 0xBEEF);
  EXPECT_EQ(VideoPeek(0xFFFF), 0xBEEF);
  EXPECT_EQ(CurrentBank(), 15);
  Video(0x4F05, 0, 0);
  EXPECT_EQ(VideoPeek(0) & 0xFF, 0xBE);
  Video(0x4F05, 0, 15);
  XmsHandle h = XmsAlloc(1);
  std::memset(pc().XmsData(h), 0x5A, 32);
  record = {16, h, 0, 0, 0xA000FFF0};  // up to the last byte
  ASSERT_EQ(DriverMove(record).ax, 1);
  EXPECT_EQ(VideoPeek(0xFFFE), 0x5A5A);
  ChildResult past = RunInChild([h] {
    record = {32, h, 0, 0, 0xA000FFF0};
    DriverMove(record);
  });
  EXPECT_EQ(past.exitCode, 4);
  EXPECT_EQ(past.output.rfind("pc: XMS move touches unmapped memory at A000:FFF0 (32 bytes)\n", 0), 0u)
      << past.output;
}

// A retrace read is a moment outside Present's copy: the screen is offered
// to the frontend as a whole frame then, and at no pixel or move call.
TEST_F(EmulatedPcTest, ARetraceReadOffersTheScreenAsAWholeFrame) {
  ASSERT_EQ(Video(0x4F02, 0x0111).ax, 0x004F);
  VideoPoke(0, 0x1234);
  XmsHandle h = XmsAlloc(1);
  record = {16, h, 0, 0, 0xA0000000};
  DriverMove(record);
  EXPECT_EQ(front().wholeFrames, 0);
  PortIn(0x3DA);
  PortIn(0x3DA);
  EXPECT_EQ(front().wholeFrames, 2);
}

Regs Mouse(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
  Regs r;
  r.ax = ax, r.cx = cx, r.dx = dx;
  Intr(0x33, r);
  return r;
}

TEST_F(EmulatedPcTest, MouseRangesGivenHighToLowAreTakenInOrder) {
  Mouse(0);
  Mouse(7, 600, 100);
  Mouse(8, 150, 50);
  const struct {
    int32_t x, y;
    uint16_t cx, dx;
  } cases[] = {{0, 0, 100, 50}, {700, 300, 600, 150}, {300, 70, 300, 70}};
  for (const auto& c : cases) {
    pc().QueueMovement(c.x, c.y);
    pc().DeliverMovements();
    Regs r = Mouse(3);
    EXPECT_EQ(r.cx, c.cx) << c.x;
    EXPECT_EQ(r.dx, c.dx) << c.y;
  }
}

// An event routine that notes every position it is called with.
struct Seen {
  uint16_t x, y;
  bool operator==(const Seen& o) const { return x == o.x && y == o.y; }
};
std::vector<Seen> seen;
void InstallNotingRoutine() {
  seen.clear();
  Regs r;
  r.ax = 0x000C;
  r.cx = 1;
  uint32_t entry = MouseEntry([](uint16_t x, uint16_t y) { seen.push_back({x, y}); });
  r.es = static_cast<uint16_t>(entry >> 16);
  r.dx = static_cast<uint16_t>(entry);
  Intr(0x33, r);
}

TEST_F(EmulatedPcTest, AMouseResetRemovesTheEventRoutine) {
  Mouse(0);
  InstallNotingRoutine();
  ASSERT_TRUE(pc().HandlerInstalled());
  Mouse(0);
  EXPECT_FALSE(pc().HandlerInstalled());
  pc().QueueMovement(10, 20);
  pc().DeliverMovements();
  KeyPressed();
  EXPECT_TRUE(seen.empty());
  Regs r = Mouse(3);
  EXPECT_EQ(r.cx, 10);
  EXPECT_EQ(r.dx, 20);
}

// Movements that wait are all delivered, in order, at the next call, also
// at a call of the kinds that answer from what a device keeps.
TEST_F(EmulatedPcTest, EveryMovementQueuedBeforeACallReachesTheEventRoutine) {
  static uint16_t object;
  static XmsMoveRecord wordMove;
  XmsHandle h = XmsAlloc(1);
  wordMove = {2, 0, RealAddressOf(object), h, 0};
  const std::pair<const char*, void (*)()> calls[] = {
      {"VideoPeek", [] { VideoPeek(100); }},          {"VideoPoke", [] { VideoPoke(100, 0x1234); }},
      {"RealAddress", [] { RealAddressOf(object); }}, {"an XMS move", [] { DriverMove(wordMove); }},
      {"KeyPressed", [] { KeyPressed(); }},
  };
  ASSERT_EQ(Video(0x4F02, 0x0111).ax, 0x004F);
  Mouse(0);
  Mouse(7, 0, 639);
  Mouse(8, 0, 479);
  InstallNotingRoutine();
  for (auto [name, call] : calls) {
    SCOPED_TRACE(name);
    call();  // once before, so that any quick answer is in place
    seen.clear();
    pc().QueueMovement(1, 2);
    pc().QueueMovement(3, 4);
    pc().QueueMovement(5, 6);
    call();
    EXPECT_EQ(seen, (std::vector<Seen>{{1, 2}, {3, 4}, {5, 6}}));
  }
}

// As DOS does: a closed file's handle is the first free one, given again.
TEST_F(EmulatedPcTest, ClosedFileHandlesAreReused) {
  for (const char* name : {"a.dat", "b.dat", "c.dat"}) GiveFile(name, Bytes{static_cast<uint8_t>(name[0])});
  DosFile a, b, c, again;
  ASSERT_TRUE(FileOpen(a, "a.dat"));
  ASSERT_TRUE(FileOpen(b, "b.dat"));
  uint16_t first = a.handle;
  EXPECT_NE(b.handle, first);
  FileClose(a);
  ASSERT_TRUE(FileOpen(c, "c.dat"));
  EXPECT_EQ(c.handle, first);
  ASSERT_TRUE(FileOpen(again, "a.dat"));
  EXPECT_NE(again.handle, first);
  EXPECT_NE(again.handle, b.handle);
  uint8_t byte = 0;
  FileRead(c, &byte, 1);
  EXPECT_EQ(byte, 'c');
  FileClose(b), FileClose(c), FileClose(again);
}

// GetMem gives the lowest hole that fits: a freed block's place again for a
// size that rounds to it exactly, and the end for one a paragraph larger.
TEST_F(EmulatedPcTest, GetMemReusesAFreedHoleThatFitsExactly) {
  uint8_t* a = static_cast<uint8_t*>(GetMem(32));
  uint8_t* b = static_cast<uint8_t*>(GetMem(48));
  uint8_t* c = static_cast<uint8_t*>(GetMem(16));
  EXPECT_EQ(b, a + 32);
  EXPECT_EQ(c, b + 48);
  FreeMem(b, 48);
  uint8_t* larger = static_cast<uint8_t*>(GetMem(49));  // 64 bytes: not in the hole
  EXPECT_EQ(larger, c + 16);
  uint8_t* exact = static_cast<uint8_t*>(GetMem(41));  // 48 bytes: the hole, to the byte
  EXPECT_EQ(exact, b);
  FreeMem(a, 32), FreeMem(exact, 41), FreeMem(c, 16), FreeMem(larger, 49);
}

void SayRestored() { (void)!write(1, "restored\n", 9); }

// A stop signal ends the run at the next call into the PC, by the signal,
// with one line on the blocks still held; a second one at once after it is
// the same request.
TEST_F(EmulatedPcTest, AStopSignalEndsTheRunAtTheNextCallWithTheBlocksInOneLine) {
  struct Case {
    int blocksKb[3];
    const char* line;
  };
  for (Case c : {Case{{0, 0, 0}, "pc: stopped by SIGTERM\n"},
                 Case{{640, 0, 0}, "pc: stopped by SIGTERM; 1 XMS block (640 KB) was in use\n"},
                 Case{{640, 126, 478}, "pc: stopped by SIGTERM; 3 XMS blocks (1,244 KB) were in use\n"}}) {
    SCOPED_TRACE(c.line);
    ChildResult r = RunInChild([&] {
      emu::InstallStopSignals(nullptr);
      XmsDetect();
      for (int kb : c.blocksKb)
        if (kb > 0) XmsAlloc(static_cast<uint16_t>(kb));
      raise(SIGTERM);
      raise(SIGTERM);  // at once after the first: one request
      KeyPressed();
    });
    EXPECT_EQ(r.signal, SIGTERM);
    EXPECT_EQ(r.output, c.line);
  }
}

long clockMs = 0;
long TestClock() { return clockMs; }

// A program that makes no call into the PC never acts on a stop signal: one
// that comes a second or more after it ends the program from the handler,
// the terminal put back first, by that signal; one that comes sooner is
// the same request.
TEST_F(EmulatedPcTest, ASecondStopSignalEndsAStuckProgramAtOnce) {
  const struct {
    int first, second;
    long afterMs;
  } cases[] = {
      {SIGINT, SIGINT, 1000}, {SIGTERM, SIGTERM, 1000}, {SIGINT, SIGQUIT, 1000}, {SIGINT, SIGINT, 999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.second) + " after " + std::to_string(c.afterMs) + " ms");
    ChildResult r = RunInChild([c] {
      emu::SetStopSignalClock(TestClock);
      emu::InstallStopSignals(SayRestored);
      raise(c.first);
      clockMs += c.afterMs;
      raise(c.second);
      std::_Exit(5);  // still running: the second was the same request
    });
    if (c.afterMs >= 1000) {
      EXPECT_EQ(r.signal, c.second);
      EXPECT_EQ(r.output, "restored\n");
    } else {
      EXPECT_EQ(r.exitCode, 5);
      EXPECT_EQ(r.output, "");
    }
  }
}

}  // namespace
