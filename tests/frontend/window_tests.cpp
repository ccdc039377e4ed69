// The programs in real windows under Xvfb, driven as a person would with
// xdotool, checked by screenshots of the window (xwd): what they show, the
// window's size, place and full screen, and F12. Skipped, with a message,
// where Xvfb cannot start. (How a windowed run ends: window_run_tests.cpp.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "pc/emu/frontend/snapshot.h"
#include "tests/support/demos_model.h"
#include "tests/support/launched_program.h"
#include "tests/support/program_runner.h"
#include "tests/support/reference_screen.h"
#include "tests/support/windowed_program.h"
#include "tests/support/x_display.h"

namespace {

TEST(Window, ColortestStepsThroughItsFourPicturesByKey) {
  NEED_X();
  WindowedProgram program("colortest");
  ASSERT_FALSE(program.window.empty());
  for (int picture = 1; picture <= 4; ++picture) {
    SCOPED_TRACE(picture);
    EXPECT_TRUE(
        program.WaitFor([&](const std::vector<uint16_t>& p) { return ShowsColortestPicture(p, picture); }));
    program.Key("space");
  }
  EXPECT_EQ(program.Exit(), 0);
}

TEST(Window, RingdemoFollowsTheMouse) {
  NEED_X();
  WindowedProgram program("ringdemo");
  ASSERT_FALSE(program.window.empty());
  program.Mouse(100, 100);  // radius 259: the ring crosses row 239 at x = 578
  EXPECT_TRUE(program.WaitFor([](const std::vector<uint16_t>& p) {
    return p[239 * 640 + 578] == 0xFFFF && p[239 * 640 + 579] == 0 && p[239 * 640 + 577] == 0;
  }));
  program.Key("q");
  EXPECT_EQ(program.Exit(), 0);
}

TEST(Window, ArrowsReachPixo) {
  NEED_X();
  reference::Picture landscape = reference::LoadPicture(DATA_DIR "/krajina.pcx");
  WindowedProgram program("pixo", "krajina.pcx\n");
  ASSERT_FALSE(program.window.empty());
  program.Key("Right");
  EXPECT_TRUE(program.WaitFor([&](const std::vector<uint16_t>& p) {
    return p[5] == 0 && p[10] == landscape.pixels[0] && p[20 * 640 + 30] == landscape.pixels[20 * 320 + 20];
  }));
  program.Mouse(500, 420);  // no key: the pointer follows on its own, black tip, white inside
  EXPECT_TRUE(program.WaitFor([](const std::vector<uint16_t>& p) {
    return p[420 * 640 + 500] == 0x0000 && p[423 * 640 + 501] == 0xFFFF;
  }));
  program.Key("Escape");
  EXPECT_EQ(program.Exit(), 0);
}

// The arrow's white inside, rows 2 to 8 under its tip.
bool ShowsArrowAt(const std::vector<uint16_t>& p, int x, int y) {
  for (int row = 2; row <= 8; ++row)
    for (int column = 1; column < row; ++column)
      if (p[(y + row) * 640 + x + column] != 0xFFFF) return false;
  return true;
}

TEST(Window, RingdemoHeldStillShowsItsArrowInEveryScreenshot) {
  NEED_X();
  WindowedProgram program("ringdemo");
  ASSERT_FALSE(program.window.empty());
  program.Mouse(319, 100);  // straight above the centre: the ring runs flat through the tip
  ASSERT_TRUE(program.WaitFor([](const std::vector<uint16_t>& p) { return ShowsArrowAt(p, 319, 100); }));
  int missing = 0;
  for (int shot = 0; shot < 60; ++shot) {
    std::vector<uint16_t> pixels;
    ASSERT_TRUE(program.Screenshot(pixels));
    missing += !ShowsArrowAt(pixels, 319, 100);
  }
  EXPECT_EQ(missing, 0) << "screenshots without the arrow, of 60";
  program.Key("q");
  EXPECT_EQ(program.Exit(), 0);
}

// Run with and without a window manager: what a window shows must not
// depend on one being there.
class WindowWithManager : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!Server().problem.empty()) GTEST_SKIP() << "X tests skipped: " << Server().problem;
    if (GetParam()) {
      manager_ = std::make_unique<WindowManager>();
      if (!manager_->running) GTEST_SKIP() << "openbox could not start";
    }
  }
  std::unique_ptr<WindowManager> manager_;
};
INSTANTIATE_TEST_SUITE_P(X, WindowWithManager, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "openbox" : "bare";
                         });

TEST_P(WindowWithManager, OpensAtTheLargestScaleThatFitsAndClampsPcScale) {
  // 1600 x 1000: 2x (1280 x 960) fits with a title bar; 3x does not, nor the
  // largest setting; the fit itself is no note.
  const struct {
    const char* scale;
    const char* note;
  } cases[] = {{"PC_SCALE", ""},
               {"PC_SCALE=2", ""},
               {"PC_SCALE=3", "pc: PC_SCALE=3 does not fit the desktop; the window opens at scale 2\n"},
               {"PC_SCALE=16", "pc: PC_SCALE=16 does not fit the desktop; the window opens at scale 2\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    WindowedProgram program("colortest", LaunchedProgram::Options{{c.scale}});
    ASSERT_FALSE(program.window.empty());
    int left, top, width, height;
    ASSERT_TRUE(program.Geometry(left, top, width, height));
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 960);
    EXPECT_EQ(Contains(program.Err(), "pc: PC_SCALE"), *c.note != 0) << program.Err();
    EXPECT_TRUE(Contains(program.Err(), c.note)) << program.Err();
    EXPECT_TRUE(Contains(Server().X("xdotool getwindowname " + program.window), "F12"));
    EXPECT_TRUE(Contains(Server().X("xdotool getwindowname " + program.window), "Alt+Enter"));
  }
}

// Full screen at scale 2 on the 1600 x 1000 desktop: the whole picture in
// the middle, 160 columns and 20 rows of border, the mouse mapped to it.
TEST_P(WindowWithManager, AltEnterShowsTheWholePictureCentredWithTheMouseMappedToIt) {
  WindowedProgram program("ringdemo", LaunchedProgram::Options{{"PC_SCALE=2"}});
  ASSERT_FALSE(program.window.empty());
  program.Key("alt+Return");
  int left, top, width, height;
  ASSERT_TRUE(WaitUntil([&] { return program.Geometry(left, top, width, height) && width == 1600; }));
  EXPECT_EQ(height, 1000);
  // Once SDL has seen the new size too (the server's comes first): a motion
  // mapped by the old size would put the arrow elsewhere.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Server().X("xdotool mousemove 370 230 sleep 0.1 mousemove " + std::to_string(160 + 2 * 100) + " " +
             std::to_string(20 + 2 * 100));
  // The ring through (100, 100): radius 259 crosses row 239 at x = 578, the arrow's tip at (100, 100).
  EXPECT_TRUE(program.WaitFor(
      [](const std::vector<uint16_t>& p) {
        return p[239 * 640 + 578] == 0xFFFF && p[239 * 640 + 579] == 0 && ShowsArrowAt(p, 100, 100) &&
               p[479 * 640 + 639] == 0;
      },
      160, 20, 2));
  std::vector<uint16_t> border;
  ASSERT_TRUE(program.Screenshot(border, 0, 0, 1));
  EXPECT_EQ(border[10 * 640 + 150], 0x0000);
  program.Key("q");
  EXPECT_EQ(program.Exit(), 0);
}

// Back from full screen the window is as it was: its place and size, or
// maximised (with a window manager, which alone can maximise).
TEST_P(WindowWithManager, AltEnterTwiceGivesTheWindowBackAsItWas) {
  for (bool maximised : {false, true}) {
    if (maximised && !GetParam()) {
      continue;
    }
    SCOPED_TRACE(maximised);
    WindowedProgram program("colortest");
    ASSERT_FALSE(program.window.empty());
    if (maximised) {
      ASSERT_TRUE(Maximise(program.window));
    }
    // The picture at the window's whole scale, centred in it.
    auto showsPicture = [&program] {
      int l, t, w, h;
      if (!program.Geometry(l, t, w, h)) return false;
      int scale = std::min(w / 640, h / 480);
      return program.WaitFor([](const std::vector<uint16_t>& p) { return ShowsColortestPicture(p, 1); },
                             (w - 640 * scale) / 2, (h - 480 * scale) / 2, scale);
    };
    ASSERT_TRUE(showsPicture());
    int left, top, width, height;
    ASSERT_TRUE(program.Geometry(left, top, width, height));
    program.Key("alt+Return");
    int l, t, w, h;
    ASSERT_TRUE(WaitUntil([&] { return program.Geometry(l, t, w, h) && w == 1600; }));
    program.Key("alt+Return");
    EXPECT_TRUE(WaitUntil([&] { return program.Geometry(l, t, w, h) && w == width && h == height; }))
        << w << " x " << h;
    EXPECT_EQ(l, left);
    EXPECT_EQ(t, top);
    EXPECT_EQ(Contains(Server().X("xprop -id " + program.window + " _NET_WM_STATE"), "MAXIMIZED_HORZ"),
              maximised);
    EXPECT_TRUE(showsPicture());
    program.Key("a b c d");
    EXPECT_EQ(program.Exit(), 0);
    // The window went with the press of d: its release never came, and the
    // server would repeat the key into the next program's window.
    Server().X("xdotool keyup d");
  }
}

// The window opens where the window manager places it, its frame on the
// screen; without one, in the centre. It keeps its minimum size.
TEST_P(WindowWithManager, OpensOnTheScreenAndKeepsItsMinimumSize) {
  WindowedProgram program("colortest", LaunchedProgram::Options{{"PC_SCALE=2"}});
  ASSERT_FALSE(program.window.empty());
  int left, top, width, height;
  ASSERT_TRUE(program.Geometry(left, top, width, height));
  int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;
  std::string extents = Server().X("xprop -id " + program.window + " _NET_FRAME_EXTENTS");
  std::sscanf(extents.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &frameLeft, &frameRight,
              &frameTop, &frameBottom);
  if (GetParam()) {
    EXPECT_GT(frameTop, 0) << extents;
    EXPECT_GE(left - frameLeft, 0);
    EXPECT_GE(top - frameTop, 0);
    EXPECT_LE(left + width + frameRight, 1600);
    EXPECT_LE(top + height + frameBottom, 1000);
  } else {
    EXPECT_EQ(left, 160);
    EXPECT_EQ(top, 20);
  }
  // Narrowed in both directions or in one only, from 1280 x 960: each
  // direction below the minimum comes back to it, the other stays.
  const struct {
    int width, height, keptWidth, keptHeight;
  } narrowed[] = {{300, 960, 640, 960}, {1280, 200, 1280, 480}, {300, 200, 640, 480}};
  for (const auto& n : narrowed) {
    SCOPED_TRACE(std::to_string(n.width) + " x " + std::to_string(n.height));
    Server().X("xdotool windowsize " + program.window + " 1280 960");
    ASSERT_TRUE(WaitUntil([&] { return program.Geometry(left, top, width, height) && width == 1280; }));
    Server().X("xdotool windowsize " + program.window + " " + std::to_string(n.width) + " " +
               std::to_string(n.height));
    EXPECT_TRUE(WaitUntil([&] {
      return program.Geometry(left, top, width, height) && width == n.keptWidth && height == n.keptHeight;
    })) << width
        << " x " << height;
  }
  EXPECT_TRUE(program.WaitFor([](const std::vector<uint16_t>& p) { return ShowsColortestPicture(p, 1); }));
}

TEST_P(WindowWithManager, AResizedWindowLetterboxesTheWholePicture) {
  WindowedProgram program("colortest");
  ASSERT_FALSE(program.window.empty());
  Server().X("xdotool windowsize --sync " + program.window + " 1000 700");
  // Scale 1 still (2 does not fit), centred: 180 columns and 110 rows of border each side.
  EXPECT_TRUE(
      program.WaitFor([](const std::vector<uint16_t>& p) { return ShowsColortestPicture(p, 1); }, 180, 110));
  std::vector<uint16_t> border;
  ASSERT_TRUE(program.Screenshot(border));
  EXPECT_EQ(border[100 * 640 + 170], 0x0000);
}

TEST_P(WindowWithManager, AWindowTheServerDestroysEndsTheRunCleanly) {
  WindowedProgram program("colortest");
  ASSERT_FALSE(program.window.empty());
  Server().X("xdotool windowclose " + program.window);
  EXPECT_EQ(program.Exit(), 0);
  EXPECT_FALSE(Contains(program.Err(), "X Error")) << program.Err();
}

TEST(Window, F12SavesTheScreenInTheNamedFolderAndPrintsItsPath) {
  NEED_X();
  char pattern[] = "/tmp/window_shots_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string folder = pattern;
  // A name in use is skipped, and a dangling symlink is not followed.
  ASSERT_EQ(symlink((folder + "/elsewhere.png").c_str(), (folder + "/colortest-0001.png").c_str()), 0);
  WindowedProgram program("colortest", LaunchedProgram::Options{{"PC_SCREENSHOTS=" + folder}});
  ASSERT_FALSE(program.window.empty());
  ASSERT_TRUE(program.WaitFor([](const std::vector<uint16_t>& p) { return ShowsColortestPicture(p, 1); }));
  program.Key("F12");
  std::string line = "pc: screenshot " + folder + "/colortest-0002.png\n";
  EXPECT_TRUE(WaitUntil([&] { return Contains(program.Err(), line); })) << program.Err();
  std::vector<uint16_t> pixels;
  int width = 0, height = 0;
  EXPECT_NE(access((folder + "/elsewhere.png").c_str(), F_OK), 0);
  ASSERT_TRUE(emu::ReadPng(folder + "/colortest-0002.png", pixels, width, height));
  ASSERT_EQ(width * height, 640 * 480);
  EXPECT_TRUE(ShowsColortestPicture(pixels, 1));
  program.Key("a b c d");
  EXPECT_EQ(program.Exit(), 0);
  // A folder that is not there: a line, and the program plays on.
  std::string missing = folder + "/missing";
  WindowedProgram unsaved("colortest", LaunchedProgram::Options{{"PC_SCREENSHOTS=" + missing}});
  ASSERT_FALSE(unsaved.window.empty());
  ASSERT_TRUE(unsaved.WaitFor([](const std::vector<uint16_t>& p) { return ShowsColortestPicture(p, 1); }));
  unsaved.Key("F12");
  line = "pc: cannot write the screenshot " + missing + "/colortest-0001.png: No such file or directory\n";
  EXPECT_TRUE(WaitUntil([&] { return Contains(unsaved.Err(), line); })) << unsaved.Err();
  unsaved.Key("a b c d");
  EXPECT_EQ(unsaved.Exit(), 0);
  (void)!system(("rm -rf " + folder).c_str());
}

// What another user could plant at the temporary name a screenshot is
// made under, a symlink to a file of theirs or a file of their own, is
// passed over: the symlink's target is not made, the file keeps its bytes.
// A write that fails (a full disk, here a file size limit) names its cause.
TEST(Window, F12WritesThroughNothingPlantedAndNamesWhyAWriteFailed) {
  NEED_X();
  char pattern[] = "/tmp/window_planted_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string folder = pattern;
  WindowedProgram program("colortest", LaunchedProgram::Options{{"PC_SCREENSHOTS=" + folder}});
  ASSERT_FALSE(program.window.empty());
  std::string temporary = folder + "/.colortest-0001.png.new-" + std::to_string(program.pid()) + "-";
  ASSERT_EQ(symlink((folder + "/target").c_str(), (temporary + "1").c_str()), 0);
  std::ofstream(temporary + "2") << "planted";
  ASSERT_TRUE(program.WaitFor([](const std::vector<uint16_t>& p) { return ShowsColortestPicture(p, 1); }));
  program.Key("F12");
  std::string line = "pc: screenshot " + folder + "/colortest-0001.png\n";
  EXPECT_TRUE(WaitUntil([&] { return Contains(program.Err(), line); })) << program.Err();
  std::vector<uint16_t> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(emu::ReadPng(folder + "/colortest-0001.png", pixels, width, height));
  EXPECT_TRUE(ShowsColortestPicture(pixels, 1));
  EXPECT_NE(access((folder + "/target").c_str(), F_OK), 0);
  struct stat planted1;
  ASSERT_EQ(lstat((temporary + "1").c_str(), &planted1), 0);
  EXPECT_TRUE(S_ISLNK(planted1.st_mode));
  std::ifstream planted(temporary + "2");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(planted), {}), "planted");
  program.Key("a b c d");
  EXPECT_EQ(program.Exit(), 0);

  LaunchedProgram::Options limited({"PC_SCREENSHOTS=" + folder});
  limited.fileSizeLimit = 16384;  // the picture's PNG is larger
  WindowedProgram full("colortest", limited);
  ASSERT_FALSE(full.window.empty());
  ASSERT_TRUE(full.WaitFor([](const std::vector<uint16_t>& p) { return ShowsColortestPicture(p, 1); }));
  full.Key("F12");
  line = "pc: cannot write the screenshot " + folder + "/colortest-0001.png: File too large\n";
  EXPECT_TRUE(WaitUntil([&] { return Contains(full.Err(), line); })) << full.Err();
  full.Key("a b c d");
  EXPECT_EQ(full.Exit(), 0);
  EXPECT_EQ(Shell("ls -A " + folder + " | grep -c colortest-0002"), "0");
  (void)!system(("rm -rf " + folder).c_str());
}

}  // namespace
