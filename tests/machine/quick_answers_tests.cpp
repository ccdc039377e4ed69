// The emulated PC's quick answers: after every change of a device's state
// that could make one wrong (a free, a bank or mode change, a machine that
// goes and one that comes), the next call of that kind answers as the full
// way does. Each call is made once before the change, so that its quick
// answer is in place.
#include <cstring>

#include "gfx/xms.h"
#include "pc/pc.h"
#include "tests/support/driver_move.h"
#include "tests/support/machine_fixture.h"

namespace {

class QuickAnswersTest : public PcTest {
 protected:
  static Regs Video(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0) {
    Regs r;
    r.ax = ax, r.bx = bx, r.dx = dx;
    Intr(0x10, r);
    return r;
  }
  static void SetBank(uint16_t bank) { ASSERT_EQ(Video(0x4F05, 0, bank).ax, 0x004F); }
  // The word at offset of bank in video memory.
  uint16_t VideoWord(uint16_t bank, uint32_t offset) {
    const uint8_t* at = pc().Video().Memory() + bank * 0x10000u + offset;
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
  }
  static uint16_t conventional[4];
};
uint16_t QuickAnswersTest::conventional[4];

TEST_F(QuickAnswersTest, AMoveThroughABlockJustFreedIsRefusedAsTheDriverRefusesIt) {
  struct Case {
    const char* what;
    bool toBlock;
    bool allocateAgain;  // a new block takes the freed one's place
    uint8_t code;
  };
  const Case cases[] = {
      {"into the freed block", true, false, 0xA5},
      {"out of the freed block", false, false, 0xA3},
      {"into the freed block, its place taken by a new one", true, true, 0xA5},
      {"out of the freed block, its place taken by a new one", false, true, 0xA3},
  };
  ASSERT_EQ(XmsDetect(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XmsHandle h = XmsAlloc(1);
    uint32_t at = RealAddressOf(conventional);
    static XmsMoveRecord record;
    record = c.toBlock ? XmsMoveRecord{2, 0, at, h, 8} : XmsMoveRecord{2, h, 8, 0, at};
    for (int i = 0; i < 2; ++i) ASSERT_EQ(DriverMove(record).ax, 1);  // the second the quick way
    XmsFree(h);
    ASSERT_EQ(XmsError, 0);
    XmsHandle next = c.allocateAgain ? XmsAlloc(1) : 0;
    if (c.allocateAgain) std::memset(pc().XmsData(next), 0x77, 1024);
    conventional[0] = 0x1234;
    Regs r = DriverMove(record);
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.bl(), c.code);
    EXPECT_EQ(conventional[0], 0x1234);
    if (c.allocateAgain) {
      EXPECT_EQ(pc().XmsData(next)[8], 0x77);
      XmsFree(next);
    }
  }
}

TEST_F(QuickAnswersTest, AWordAfterABankOrModeChangeIsInTheNewBank) {
  ASSERT_EQ(Video(0x4F02, 0x0111).ax, 0x004F);
  SetBank(2);
  VideoPoke(100, 0x1111);
  VideoPoke(100, 0x2222);  // the quick way
  SetBank(3);
  VideoPoke(100, 0x3333);
  EXPECT_EQ(VideoWord(2, 100), 0x2222);
  EXPECT_EQ(VideoWord(3, 100), 0x3333);
  EXPECT_EQ(VideoPeek(100), 0x3333);
  SetBank(2);
  EXPECT_EQ(VideoPeek(100), 0x2222);
  // A mode set (keeping video memory) selects bank 0 again.
  ASSERT_EQ(Video(0x4F02, 0x8111).ax, 0x004F);
  VideoPoke(100, 0x4444);
  EXPECT_EQ(VideoWord(0, 100), 0x4444);
  EXPECT_EQ(VideoWord(2, 100), 0x2222);
  EXPECT_EQ(VideoPeek(100), 0x4444);
}

// The last bank's final word wraps to the start of video memory, which a
// window of the bank alone would not.
TEST_F(QuickAnswersTest, TheLastBanksFinalWordWrapsToTheStartEvenAfterAQuickCall) {
  ASSERT_EQ(Video(0x4F02, 0x0111).ax, 0x004F);
  SetBank(14);
  VideoPoke(0xFFFF, 0x1111);
  VideoPoke(0xFFFF, 0x1111);
  SetBank(15);
  VideoPoke(0xFFFF, 0xABCD);
  EXPECT_EQ(pc().Video().Memory()[0xFFFFF], 0xCD);
  EXPECT_EQ(pc().Video().Memory()[0], 0xAB);
  EXPECT_EQ(VideoPeek(0xFFFF), 0xABCD);
}

// Two machines, each with a block of handle 1 and its own video memory:
// calls reach the machine switched on now, and none of a machine that went.
TEST_F(QuickAnswersTest, AMachineSwitchedOnSeesNoneOfTheAnswersOfTheOneBefore) {
  ASSERT_EQ(XmsDetect(), 0);
  ASSERT_EQ(Video(0x4F02, 0x0111).ax, 0x004F);
  XmsHandle first = XmsAlloc(1);
  conventional[0] = 0x5151;
  static XmsMoveRecord record;
  auto callEachKind = [first](uint16_t value) {
    VideoPoke(10, value);
    conventional[0] = value;
    record = {2, 0, RealAddressOf(conventional), first, 0};  // each machine maps it anew
    DriverMove(record);
  };
  callEachKind(0x5151);
  callEachKind(0x5151);  // the quick way
  for (bool keepTheFirst : {true, false}) {
    SCOPED_TRACE(keepTheFirst ? "the first still there" : "the first gone");
    auto second = std::make_unique<emu::Machine>(emu::MachineConfig{});
    emu::SwitchOn(*second, nullptr);
    ASSERT_EQ(XmsAlloc(1), first);
    ASSERT_EQ(Video(0x4F02, 0x0111).ax, 0x004F);
    callEachKind(0x6262);
    EXPECT_EQ(second->Video().Pixel(5, 0), 0x6262);
    EXPECT_EQ(second->XmsData(first)[0], 0x62);
    EXPECT_EQ(ScreenPixel(5, 0), 0x5151);
    EXPECT_EQ(pc().XmsData(first)[0], 0x51);
    if (keepTheFirst) {
      emu::SwitchOn(pc(), &front());
    } else {
      second.reset();
      // The machine that went left no answers: the next calls fault.
      EXPECT_EXIT(VideoPoke(10, 1), testing::ExitedWithCode(4), "no machine is switched on");
      EXPECT_EXIT(DriverMove(record), testing::ExitedWithCode(4), "no machine is switched on");
      emu::SwitchOn(pc(), &front());
    }
    callEachKind(0x7373);
    EXPECT_EQ(ScreenPixel(5, 0), 0x7373);
    EXPECT_EQ(pc().XmsData(first)[0], 0x73);
    callEachKind(0x5151);
  }
}

}  // namespace
