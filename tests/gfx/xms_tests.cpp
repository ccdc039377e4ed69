// The XMS interface on the emulated driver: detection, queries, blocks,
// moves and their refusals (common form: a refused move is not checked).
#include <cstring>
#include <vector>

#include "gfx/xms.h"
#include "pc/pc.h"
#include "pc/runtime.h"
#include "tests/support/child_process.h"
#include "tests/support/driver_move.h"
#include "tests/support/machine_fixture.h"

namespace {

class XmsTest : public PcTest {};

TEST_F(XmsTest, WithoutDriverDetectReturnsOneAndLeavesVersionsZero) {
  Start(Settings([](emu::MachineConfig& m) { m.xms = false; }));
  EXPECT_EQ(XmsDetect(), 1);
  EXPECT_EQ(XmsEntry, 0u);
  EXPECT_EQ(XmsVersion, 0);
  EXPECT_EQ(XmsDriverRevision, 0);
  EXPECT_EQ(XmsHmaFlag, 0);
}

TEST_F(XmsTest, DetectReadsVersionRevisionAndHma) {
  Start(
      Settings([](emu::MachineConfig& m) { m.xmsVersion = 0x0200, m.xmsRevision = 0x0A2B, m.hma = false; }));
  EXPECT_EQ(XmsDetect(), 0);
  EXPECT_NE(XmsEntry, 0u);
  EXPECT_EQ(XmsVersion, 0x0200);
  EXPECT_EQ(XmsDriverRevision, 0x0A2B);
  EXPECT_EQ(XmsHmaFlag & 0xFF, 0);
}

TEST_F(XmsTest, FragmentedMemoryReportsTotalAndLargestApart) {
  Start(Settings([](emu::MachineConfig& m) { m.xmsKb = 15424; }));
  ASSERT_EQ(XmsDetect(), 0);
  XmsHandle first = XmsAlloc(64);
  XmsHandle second = XmsAlloc(64);
  EXPECT_NE(first, 0);
  EXPECT_NE(second, 0);
  EXPECT_NE(first, second);
  XmsFree(first);
  EXPECT_EQ(XmsError, 0);
  uint16_t total = 0, largest = 0;
  XmsQueryFree(total, largest);
  EXPECT_EQ(XmsError, 0);
  EXPECT_EQ(total, 15360);
  EXPECT_EQ(largest, 15296);
}

TEST_F(XmsTest, FreeOfHandleZeroIsRefusedWithA2) {
  ASSERT_EQ(XmsDetect(), 0);
  XmsFree(0);
  EXPECT_EQ(XmsError, 0xA2);
}

TEST_F(XmsTest, AllocationBeyondFreeMemoryIsRefusedAndSuccessClearsTheError) {
  Start(Settings([](emu::MachineConfig& m) { m.xmsKb = 600; }));
  ASSERT_EQ(XmsDetect(), 0);
  XmsAlloc(640);
  EXPECT_EQ(XmsError, 0xA0);
  XmsHandle h = XmsAlloc(600);
  EXPECT_EQ(XmsError, 0);
  EXPECT_NE(h, 0);
  EXPECT_EQ(pc().XmsBlocks().size(), 1u);
}

uint8_t conventional[64];

TEST_F(XmsTest, MovesCopyBothWaysBetweenConventionalMemoryAndABlock) {
  ASSERT_EQ(XmsDetect(), 0);
  XmsHandle h = XmsAlloc(1);
  for (int i = 0; i < 64; ++i) conventional[i] = static_cast<uint8_t>(i * 3);
  uint32_t address = RealAddressOf(conventional);
  XmsMoveBytes(64, 0, address, h, 1024 - 64);  // up to the block's last byte
  EXPECT_EQ(std::memcmp(pc().XmsData(h) + 1024 - 64, conventional, 64), 0);
  std::memset(conventional, 0, sizeof conventional);
  XmsMoveBytes(64, h, 1024 - 64, 0, address);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(conventional[i], static_cast<uint8_t>(i * 3));
}

struct RefusedMove {
  const char* what;
  uint32_t length;
  bool badSourceHandle, badDestHandle;
  uint32_t sourceOffset, destOffset;
  uint8_t code;
};

TEST_F(XmsTest, RefusedMovesCopyNothingAndGiveTheStandardCodes) {
  const RefusedMove cases[] = {
      {"odd length", 3, false, false, 0, 0, 0xA7},
      {"bad source handle", 2, true, false, 0, 0, 0xA3},
      {"bad destination handle", 2, false, true, 0, 0, 0xA5},
      {"source past its block's end", 4, false, false, 1022, 0, 0xA4},
      {"destination past its block's end", 4, false, false, 0, 1022, 0xA6},
  };
  ASSERT_EQ(XmsDetect(), 0);
  XmsHandle source = XmsAlloc(1), dest = XmsAlloc(1);
  std::memset(pc().XmsData(source), 0x55, 1024);
  for (const RefusedMove& c : cases) {
    SCOPED_TRACE(c.what);
    XmsError = 0;
    XmsMoveRecord record{c.length, static_cast<XmsHandle>(c.badSourceHandle ? 999 : source), c.sourceOffset,
                         static_cast<XmsHandle>(c.badDestHandle ? 999 : dest), c.destOffset};
    XmsMove(record);  // common form: the refusal is not looked at
    EXPECT_EQ(XmsError, 0);
    EXPECT_EQ(pc().XmsData(dest)[c.destOffset], 0);
    Regs r = DriverMove(record);  // the driver's own answer, asked directly
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.bl(), c.code);
  }
}

// Moves through one record like the last good one take a quick way; a move
// that differs in anything but the block's offset, or whose offset leaves
// the block, still gets every check and copies from and to where it says.
struct FollowingMove {
  const char* what;
  bool toBlock;
  uint32_t length, blockOffset, conventionalShift;
  bool badHandle;
  uint8_t code;  // 0: a good move
};

TEST_F(XmsTest, AMoveThatDiffersFromTheLastGoodOneIsCheckedAndCopiedAsItSays) {
  const FollowingMove cases[] = {
      {"into the block at another offset", true, 2, 100, 0, false, 0},
      {"into the block from another conventional address", true, 2, 0, 2, false, 0},
      {"into the block, longer", true, 4, 0, 0, false, 0},
      {"into the block, odd length", true, 3, 0, 0, false, 0xA7},
      {"into a bad handle", true, 2, 0, 0, true, 0xA5},
      {"into the block past its end", true, 2, 1023, 0, false, 0xA6},
      {"out of the block at another offset", false, 2, 100, 0, false, 0},
      {"out of the block to another conventional address", false, 2, 0, 2, false, 0},
      {"out of a bad handle", false, 2, 0, 0, true, 0xA3},
      {"out of the block past its end", false, 2, 1023, 0, false, 0xA4},
  };
  ASSERT_EQ(XmsDetect(), 0);
  XmsHandle h = XmsAlloc(1);
  uint32_t address = RealAddressOf(conventional);
  static XmsMoveRecord record;
  auto move = [&](bool toBlock, uint32_t length, XmsHandle handle, uint32_t blockOffset, uint32_t at) {
    record = toBlock ? XmsMoveRecord{length, 0, at, handle, blockOffset}
                     : XmsMoveRecord{length, handle, blockOffset, 0, at};
    return DriverMove(record);
  };
  for (const FollowingMove& c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 64; ++i) conventional[i] = static_cast<uint8_t>(i * 3 + 1);
    for (int i = 0; i < 1024; ++i) pc().XmsData(h)[i] = static_cast<uint8_t>(i * 7);
    ASSERT_EQ(move(c.toBlock, 2, h, 10, address).ax, 1);  // the good move to follow
    std::vector<uint8_t> block(pc().XmsData(h), pc().XmsData(h) + 1024);
    std::vector<uint8_t> memory(conventional, conventional + 64);
    uint32_t moves = pc().xms().Moves();
    uint64_t bytes = pc().xms().BytesMoved();
    Regs r = move(c.toBlock, c.length, c.badHandle ? 999 : h, c.blockOffset, address + c.conventionalShift);
    // The tally the benchmarks print: every move, the bytes of good ones.
    EXPECT_EQ(pc().xms().Moves(), moves + 1);
    EXPECT_EQ(pc().xms().BytesMoved(), bytes + (c.code == 0 ? c.length : 0));
    if (c.code == 0) {
      EXPECT_EQ(r.ax, 1);
      uint8_t* to = c.toBlock ? block.data() + c.blockOffset : memory.data() + c.conventionalShift;
      const uint8_t* from = c.toBlock ? memory.data() + c.conventionalShift : block.data() + c.blockOffset;
      std::memcpy(to, from, c.length);
    } else {
      EXPECT_EQ(r.ax, 0);
      EXPECT_EQ(r.bl(), c.code);
    }
    EXPECT_EQ(std::vector<uint8_t>(pc().XmsData(h), pc().XmsData(h) + 1024), block);
    EXPECT_EQ(std::vector<uint8_t>(conventional, conventional + 64), memory);
  }
}

// A handle freed is not given out again at once, so a second free of it
// is refused instead of freeing the block allocated next.
TEST_F(XmsTest, AFreedHandleIsNotReusedByTheNextAllocation) {
  ASSERT_EQ(XmsDetect(), 0);
  XmsHandle first = XmsAlloc(10);
  XmsFree(first);
  XmsHandle next = XmsAlloc(10);
  EXPECT_NE(next, 0);
  EXPECT_NE(next, first);
  XmsFree(first);
  EXPECT_EQ(XmsError, 0xA2);
  ASSERT_EQ(pc().XmsBlocks().size(), 1u);
  EXPECT_EQ(pc().XmsBlocks()[0].handle, next);
}

TEST_F(XmsTest, BlocksLeftAtTheEndAreReportedOneLineEach) {
  ChildResult r = RunInChild([] {
    XmsDetect();
    XmsAlloc(126);
    XmsFree(XmsAlloc(1));
    XmsAlloc(3);
    Halt(0);
  });
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output,
            "pc: XMS handle 1 (126 KB) still allocated at exit\n"
            "pc: XMS handle 3 (3 KB) still allocated at exit\n");
}

TEST_F(XmsTest, ReleaseAllFreesEveryBlockStillHeld) {
  ASSERT_EQ(XmsDetect(), 0);
  XmsHandle a = XmsAlloc(10);
  XmsAlloc(20);
  XmsAlloc(30);
  XmsFree(a);
  EXPECT_EQ(pc().XmsBlocks().size(), 2u);
  XmsReleaseAll();
  EXPECT_TRUE(pc().XmsBlocks().empty());
}

}  // namespace
