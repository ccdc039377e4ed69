// pixo run headless: snapshots compared pixel for pixel with the
// independent screen model, the dialogue, load and start-up failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/demos_model.h"
#include "tests/support/program_runner.h"
#include "tests/support/reference_screen.h"
#include "tests/support/screen_compare.h"

namespace {
using demos_model::Landscape;

// pixo's frame with the sample landscape.
reference::Screen ViewerFrame(int left, int top, int pointerX = 320, int pointerY = 100) {
  return demos_model::ViewerFrame(Landscape(), left, top, pointerX, pointerY);
}

std::string Keys(const std::string& key, int times) {
  std::string script;
  for (int i = 0; i < times; ++i) script += "key " + key + "\n";
  return script;
}

TEST(PixoProgram, FirstFrameWithoutBackgroundThenFramesPerKey) {
  ProgramRun run = RunProgram("pixo", "line krajina.pcx\nkey x\nkey esc\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(run.snapshots.size(), 2u);  // the line is typed in text mode
  reference::Screen first;
  first.Blit(Landscape(), 0, 0);
  reference::Arrow(first, 320, 100);  // where the driver put the mouse at its reset
  EXPECT_TRUE(SameScreen(run.snapshots[2], first));
  EXPECT_TRUE(SameScreen(run.snapshots[3], ViewerFrame(0, 0)));
  std::vector<std::string> lines = Lines(run.out);
  const std::vector<std::string> dialogue = {"",
                                             "",
                                             "pixo 1.0 - prohlizec obrazku, tym Velmork 2026",
                                             "",
                                             "Program pixo slouzi k prohlizeni obrazku PCX s 256 barvami.",
                                             "Obrazek se posouva pomoci sipek.",
                                             "Program skonci po stisku Esc.",
                                             "",
                                             "zadej cestu k obrazku:",
                                             "krajina.pcx",
                                             "OK"};
  ASSERT_GE(lines.size(), dialogue.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 11), dialogue);
}

TEST(PixoProgram, ArrowsMoveThePictureByTenAndEveryEdgeClips) {
  std::string script = "line krajina.pcx\nkey x\n" + Keys("left", 5) + Keys("up", 3) + "key esc\n";
  ProgramRun run = RunProgram("pixo", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.snapshots.size(), 10u);
  EXPECT_TRUE(SameScreen(run.snapshots[3], ViewerFrame(0, 0)));
  EXPECT_TRUE(SameScreen(run.snapshots[8], ViewerFrame(-50, 0)));
  EXPECT_TRUE(SameScreen(run.snapshots[10], ViewerFrame(-50, -20)));
  script = "line krajina.pcx\nkey x\n" + Keys("right", 40) + Keys("down", 33) + "key esc\n";
  run = RunProgram("pixo", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(SameScreen(run.snapshots.rbegin()->second, ViewerFrame(400, 330)));
}

// Esc is answered with one more frame: the first frame (no rectangle) is
// replaced before graphics ends, and the last move stays on the screen.
TEST(PixoProgram, EscDrawsOneMoreFrameBeforeTextMode) {
  struct Case {
    std::string keys;
    reference::Screen last;
  } cases[] = {{"", ViewerFrame(0, 0)},
               {"mouse 100 200\n" + Keys("left", 2) + Keys("down", 1), ViewerFrame(-20, 10, 100, 200)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ProgramRun run = RunProgram("pixo", "line krajina.pcx\n" + c.keys + "key esc\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.lastScreen.width, 640);
    EXPECT_TRUE(SameScreen(run.lastScreen, c.last));
  }
}

TEST(PixoProgram, BlocksLeftByAStoppedRunAreReported) {
  // Stopped at its next key, with the picture's block and the frame's held.
  ProgramRun run = RunProgram("pixo", "line krajina.pcx\nkey x\n");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(Lines(run.err),
            (std::vector<std::string>{"pc: script: the program asks for a key after the script has ended",
                                      "pc: XMS handle 1 (126 KB) still allocated at exit",
                                      "pc: XMS handle 2 (640 KB) still allocated at exit"}));
}

TEST(PixoProgram, SixtyFourRightArrowsLeaveOnlyTheBackground) {
  ProgramRun run = RunProgram("pixo", "line krajina.pcx\nkey x\n" + Keys("right", 64) + "key esc\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(SameScreen(run.snapshots.rbegin()->second, ViewerFrame(640, 0)));
}

TEST(PixoProgram, ThePointerFollowsTheMouseBetweenKeys) {
  ProgramRun run = RunProgram("pixo", "line krajina.pcx\nkey x\nmouse 100 200\nkey esc\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(SameScreen(run.snapshots[3], ViewerFrame(0, 0, 100, 200)));
}

TEST(PixoProgram, AnExtendedKeyWithSecondCode27EndsLikeEsc) {
  ProgramRun run = RunProgram("pixo", "line krajina.pcx\next 27\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

TEST(PixoProgram, EveryLoadFailureSaysSoAndWaitsForAKey) {
  char folder[] = "/tmp/pixo_files.XXXXXX";
  std::string dir = mkdtemp(folder);
  std::ifstream in(DATA_DIR "/krajina.pcx", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  bytes[bytes.size() - 769] = 0;
  std::ofstream(dir + "/nomarker.pcx", std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  struct Case {
    std::string path, env, reason;
  } cases[] = {
      {"missing.pcx", "", "PCX: missing.pcx cannot be opened as a file"},
      {"fixedsys.pcx", "", "PCX: fixedsys.pcx is not a 256-colour PCX picture"},  // 1-bit
      {"krajina.pcx", "PC_XMS=off", "XMS: no XMS driver is loaded (DEVICE=HIMEM.SYS in CONFIG.SYS)"},
      // 800 x 600 x 2 bytes is 937.5 KB
      {"mozaika.pcx", "PC_XMS_KB=900", "XMS: mozaika.pcx needs 938 KB in one block, more than is free"},
      {dir + "/nomarker.pcx", "", "PCX: " + dir + "/nomarker.pcx ends without its palette"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.env);
    RunOptions options;
    if (!c.env.empty()) options.env.push_back(c.env);
    ProgramRun run = RunProgram("pixo", "line " + c.path + "\nkey x\n", options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], c.reason);  // the line above says why
    EXPECT_EQ(lines.back(), "nejaka chyba...");
    EXPECT_TRUE(run.snapshots.empty());
    run = RunProgram("pixo", "line " + c.path + "\n", options);  // it does wait for that key
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(Lines(run.out).back(), "nejaka chyba...");
  }
  std::filesystem::remove_all(dir);
}

TEST(PixoProgram, AFailedGraphicsStartSaysSoAndReleasesThePictureBeforeItWaits) {
  struct Case {
    const char* env;
    const char* reason;
    const char* english;
  } cases[] = {{"PC_VESA=refuse", "nepovedlo se inicializovat grafiku..",
                "VESA: the video BIOS refused mode 0111h (640 x 480, 65536 colours)"},
               {"PC_XMS_KB=700", "chyba pri alokaci XMS",
                "XMS: the screen needs 640 KB in one block; the largest free block is 574 KB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    ProgramRun run = RunProgram("pixo", "line krajina.pcx\nkey x\n", RunOptions{{c.env}, "", true});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], c.reason);
    EXPECT_EQ(lines[lines.size() - 2], c.english);
    EXPECT_EQ(lines.back(), "nejaka chyba...");
    EXPECT_TRUE(run.snapshots.empty());
    // a run that ends while it waits leaves no block behind
    ProgramRun unanswered = RunProgram("pixo", "line krajina.pcx\n", RunOptions{{c.env}, "", true});
    EXPECT_EQ(unanswered.exitCode, 3);
    EXPECT_EQ(unanswered.err, "pc: script: the program asks for a key after the script has ended\n");
  }
}

}  // namespace
