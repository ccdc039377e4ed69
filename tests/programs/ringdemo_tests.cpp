// ringdemo run headless: snapshots compared pixel for pixel with the
// independent screen model, console lines, failure paths.
#include <gtest/gtest.h>

#include "tests/support/demos_model.h"
#include "tests/support/program_runner.h"
#include "tests/support/reference_screen.h"
#include "tests/support/screen_compare.h"

namespace {
using demos_model::RingFrame;

TEST(RingdemoProgram, TheCircleGoesThroughThePointer) {
  struct Case {
    int x, y, radius;
  } cases[] = {{319, 239, 0}, {0, 0, 398}, {639, 0, 399}, {100, 100, 259}, {330, 250, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    std::string script = "mouse " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nidle 1\nkey x\n";
    ProgramRun run = RunProgram("ringdemo", script);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.snapshots.size(), 1u);
    EXPECT_TRUE(SameScreen(run.snapshots[1], RingFrame(c.radius, c.x, c.y)));
  }
}

TEST(RingdemoProgram, TheConsoleShowsTheFontAndTheStartUp) {
  ProgramRun run = RunProgram("ringdemo", "key x\n");
  std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Graficky font 1 byl nahran do pameti...");
  EXPECT_EQ(lines[8], "mam naalokovanou XMS!");
  EXPECT_EQ(lines[9], "je detekovana mys...");
}

TEST(RingdemoProgram, AKeyAlreadyWaitingEndsItBeforeTheFirstFrameAndIsTaken) {
  for (const char* key : {"key x\n", "key up\n"}) {
    SCOPED_TRACE(key);
    ProgramRun run = RunProgram("ringdemo", key);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");  // no key left waiting for the command line
    ASSERT_EQ(run.snapshots.size(), 1u);
    reference::Screen arrowOnly;
    reference::Arrow(arrowOnly, 0, 0);
    EXPECT_TRUE(SameScreen(run.snapshots[1], arrowOnly));
  }
}

TEST(RingdemoProgram, WithoutAMouseEveryFrameMeasuresFromTheCorner) {
  for (const char* setting : {"PC_MOUSE=off", "PC_MOUSE=null"}) {  // INT 33h at an IRET, or null
    SCOPED_TRACE(setting);
    ProgramRun run =
        RunProgram("ringdemo", "mouse 200 200\nidle 3\nkey x\n", RunOptions{{setting}, "", true});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("neni nainstalovan ovladac mysi...\n"), std::string::npos);
    ASSERT_EQ(run.snapshots.size(), 1u);
    EXPECT_TRUE(SameScreen(run.snapshots[1], RingFrame(398, 0, 0, false)));
  }
}

TEST(RingdemoProgram, FailuresWriteTheirLineAndWaitForAKey) {
  struct Case {
    const char* env;
    std::string last;
  } cases[] = {{"PC_XMS=off", "chyba pri inicializaci grafiky,.. ( 1.0000000000E+00)"},
               {"PC_XMS_KB=600", "chyba pri inicializaci grafiky,.. ( 2.0000000000E+00)"},
               {"PC_VESA=refuse", "chyba pri inicializaci grafiky,.. ( 3.0000000000E+00)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    ProgramRun run = RunProgram("ringdemo", "key x\n", RunOptions{{c.env}, "", true});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Lines(run.out).back(), c.last);
    EXPECT_EQ(RunProgram("ringdemo", "", RunOptions{{c.env}, "", true}).exitCode, 3);  // it does wait
  }
  ProgramRun noFont = RunProgram("ringdemo", "", RunOptions{{}, "/tmp", true});
  EXPECT_EQ(noFont.exitCode, 0);
  EXPECT_EQ(noFont.out,
            "Soubor s grafickym fontem nebyl nalezen, ci ma nespravnou velikost.\nfixedsys.pcx\n");
}

}  // namespace
