// The game's form of the library: a refused move stops the program, the
// start-up ends the program on failure, Present waits for the retrace.
#include "gfx/frame.h"
#include "gfx/gfxinit.h"
#include "gfx/xms.h"
#include "tests/support/child_process.h"
#include "tests/support/machine_fixture.h"

namespace {

const char* const Report =
    "verze XMS: 0300\nverze ovladace XMS: 035 \nje dostupna HMA: TRUE\n\n"
    "velikost XMS: 15360Kb\nmaimalni celikost bloku: 15360Kb\n\n";

const char* const NoKey = "test: the program waits for a key and none is queued\n";

class GameFormTest : public PcTest {
 protected:
  // The body in a child on a fresh machine, with one key queued unless told.
  ChildResult InChild(const emu::MachineConfig& config, const std::function<void()>& body, bool key = true) {
    return RunInChild([&] {
      Start(config);
      front().echoToStdout = true;
      if (key) PressKey('x');
      body();
    });
  }
};

TEST_F(GameFormTest, StartUpSetsTheModeWithoutPointerOrHandler) {
  GfxInit();
  EXPECT_EQ(front().console, std::string(Report) + "mam naalokovanou XMS!\n");
  EXPECT_EQ(pc().video().Mode(), 0x0111);
  EXPECT_FALSE(pc().HandlerInstalled());
  EXPECT_EQ(pc().mouse().Calls(), 3u);  // reset and the two ranges
  GfxDone();
  EXPECT_TRUE(pc().XmsBlocks().empty());
}

TEST_F(GameFormTest, RefusedMoveEndsInTextModeWithTheCodeAndFreesTheFrame) {
  ChildResult r = InChild({}, [] {
    GfxInit();
    XmsMoveBytes(3, 0, WindowAddress, FrameHandle, 0);  // odd length
  });
  EXPECT_EQ(r.exitCode, 0);
  // the line comes after the switch back to text mode
  EXPECT_NE(r.output.find("mam naalokovanou XMS!\ndoslo h chybe XMS (167)\n"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("still allocated"), std::string::npos) << r.output;
}

TEST_F(GameFormTest, RefusedMoveReleasesLoadedBlocksToo) {
  ChildResult r = InChild({}, [] {
    XmsDetect();
    XmsAlloc(126);  // a picture loaded before graphics
    GfxInit();
    XmsMoveBytes(2, 0, WindowAddress, FrameHandle, 655360);  // past the frame
  });
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find("doslo h chybe XMS (166)"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("still allocated"), std::string::npos) << r.output;
}

// The word after a good one takes the emulated driver's quick way.
TEST_F(GameFormTest, AWordRefusedRightAfterAGoodOneEndsTheProgramToo) {
  ChildResult r = InChild({}, [] {
    GfxInit();
    XmsMoveBytes(2, 0, WindowAddress, FrameHandle, 0);
    XmsMoveBytes(2, 0, WindowAddress, FrameHandle, 655360);  // past the frame
  });
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find("doslo h chybe XMS (166)"), std::string::npos) << r.output;
}

TEST_F(GameFormTest, StartUpFailuresEndTheProgramWithNothingLeft) {
  struct Case {
    const char* what;
    emu::MachineConfig config;
    std::string expected;
    bool waitsForKey = false;
  } cases[] = {
      {"no driver", Settings([](emu::MachineConfig& m) { m.xms = false; }),
       "Ovladac rozsirene pameti XMS neni zaveden!\n"
       "Pridejte do config.sys nejaky ovladac xms! (napr. himem.sys)\n"
       "XMS: no XMS driver is loaded (DEVICE=HIMEM.SYS in CONFIG.SYS)\n"},
      {"frame refused", Settings([](emu::MachineConfig& m) { m.xmsKb = 700; }),
       "velikost XMS: 574Kb\nmaimalni celikost bloku: 574Kb\n\nchyba pri alokaci XMS\n"
       "XMS: the screen needs 640 KB in one block; the largest free block is 574 KB\n"},
      {"no VESA", Settings([](emu::MachineConfig& m) { m.vesa = emu::VesaSupport::Off; }),
       "mam naalokovanou XMS!\nfunkce nastaveni grafickeho modu neni podporovana..\n"
       "VESA: the video BIOS has no VESA functions, so no mode 0111h\n",
       true},
      {"mode refused", Settings([](emu::MachineConfig& m) { m.vesa = emu::VesaSupport::Refuse; }),
       "mam naalokovanou XMS!\nnepovedlo se inicializovat grafiku..\n"
       "VESA: the video BIOS refused mode 0111h (640 x 480, 65536 colours)\n",
       true},
      {"mode set but not drivable", Settings([](emu::MachineConfig& m) { m.vesaLineBytes = 2048; }),
       "mam naalokovanou XMS!\nnepovedlo se inicializovat grafiku..\nVESA: a line is not 1280 bytes\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChildResult r = InChild(c.config, [] {
      if (XmsDetect() == 0) XmsAlloc(126);
      GfxInit();
    });
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_GE(r.output.size(), c.expected.size()) << r.output;
    EXPECT_EQ(r.output.substr(r.output.size() - c.expected.size()), c.expected);
    if (!c.waitsForKey) continue;
    r = InChild(
        c.config, [] { GfxInit(); }, false);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.output.find(NoKey), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
  }
}

// The emulated port's retrace: the last 1430 us of each 16667 us frame.
bool InRetrace(uint64_t micros) { return micros % 16667 >= 16667 - 1430; }

// The copy starts in the first retrace the wait meets, and Present returns
// once that retrace has ended: the read that saw its end, the moment a
// frontend shows the screen, found the new frame in video memory.
TEST_F(GameFormTest, PresentCopiesInsideTheRetraceAndReturnsWhenItEnds) {
  GfxInit();
  struct Case {
    const char* what;
    uint64_t start;
    uint64_t latestCopy;  // the clock at the copy's start is at most this
    Color color;
  } cases[] = {{"begun outside", 16667 * 3 + 100, 16667 * 4, 0xF800},
               {"begun inside", 16667 * 5 - 1000, 16667 * 5, 0x07E0},
               {"begun at once after another", 0, 16667 * 6, 0x001F}};
  int ends = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.start != 0) front().clock = c.start;
    FillRect(0, 0, 639, 479, c.color);
    uint32_t setsBefore = pc().video().WindowSets();
    Present();
    EXPECT_EQ(pc().video().WindowSets() - setsBefore, 10u);
    EXPECT_TRUE(InRetrace(front().clockBeforeSets)) << front().clockBeforeSets;
    EXPECT_LE(front().clockBeforeSets, c.latestCopy);
    EXPECT_FALSE(InRetrace(front().clock)) << front().clock;
    EXPECT_EQ(front().clock / 16667, front().clockBeforeSets / 16667 + 1) << front().clock;
    EXPECT_EQ(front().retraceEnds, ++ends);
    EXPECT_EQ(front().shownAtRetraceEnd, c.color);
  }
  GfxDone();
}

TEST_F(GameFormTest, TheStopAfterARefusedMoveWaitsForAKey) {
  ChildResult r = InChild(
      {},
      [] {
        GfxInit();
        XmsMoveBytes(3, 0, WindowAddress, FrameHandle, 0);
      },
      false);
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_NE(r.output.find("doslo h chybe XMS (167)\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(NoKey), std::string::npos) << r.output;
}

}  // namespace
