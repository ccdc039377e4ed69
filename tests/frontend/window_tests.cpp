// The programs in real windows under Xvfb, driven as a person would with
// xdotool, checked by screenshots of the window (xwd). Skipped, with a
// message, where Xvfb cannot start.
#include <gtest/gtest.h>
#include <signal.h>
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
#include "tests/support/x_display.h"

namespace {

// A window manager (openbox) on the test server while it lives.
class WindowManager {
 public:
  WindowManager() {
    if (Server().X("command -v openbox").empty()) return;
    pid_ = fork();
    if (pid_ == 0) {
      setenv("DISPLAY", Server().display.c_str(), 1);
      freopen("/dev/null", "w", stderr);
      execlp("openbox", "openbox", "--sm-disable", nullptr);
      _exit(127);
    }
    for (int i = 0; i < 50 && !running; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      running = Server().X("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
    }
  }
  ~WindowManager() {
    if (pid_ > 0) kill(pid_, SIGTERM), waitpid(pid_, nullptr, 0);
    for (int i = 0;
         i < 50 && Server().X("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
         ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  bool running = false;

 private:
  pid_t pid_ = -1;
};

// A program started in a window (scale 1 unless the test says otherwise)
// from the data folder.
class WindowedProgram : public LaunchedProgram {
 public:
  WindowedProgram(const std::string& name, Options options = {})
      : LaunchedProgram(name, WithDisplay(options)) {
    window = Server().X("timeout 20 xdotool search --sync --onlyvisible --name '^" + name + " ' | head -1");
  }
  WindowedProgram(const std::string& name, const std::string& input)
      : WindowedProgram(name, TextInput(input)) {}
  void Key(const std::string& key) { Server().X("xdotool key --window " + window + " " + key); }
  void Mouse(int x, int y) {
    Server().X("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
  }
  bool Geometry(int& left, int& top, int& width, int& height) {
    return WindowGeometry(window, left, top, width, height);
  }
  bool Screenshot(std::vector<uint16_t>& pixels, int insetX = 0, int insetY = 0, int scale = 1) {
    return WindowScreenshot(window, pixels, insetX, insetY, scale);
  }
  // Waits until the window shows what the test wants (or 10 seconds pass).
  bool WaitFor(const std::function<bool(const std::vector<uint16_t>&)>& wanted, int insetX = 0,
               int insetY = 0, int scale = 1) {
    for (int i = 0; i < 100; ++i) {
      std::vector<uint16_t> pixels;
      if (Screenshot(pixels, insetX, insetY, scale) && wanted(pixels)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  int Exit() { return Wait(10000); }
  std::string window;

 private:
  static Options TextInput(const std::string& text) {
    Options options;
    options.text = text;
    return options;
  }
  static Options WithDisplay(Options options) {
    options.env.insert(options.env.begin(), {"DISPLAY=" + Server().display, "PC_SCALE=1", "PC_SCRIPT"});
    return options;
  }
};

bool ShowsColortestPicture(const std::vector<uint16_t>& p, int picture) {
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (p[y * 640 + x] != demos_model::Gradient(picture, x, y)) return false;
  return true;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

#define NEED_X() \
  if (!Server().problem.empty()) GTEST_SKIP() << "X tests skipped: " << Server().problem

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
  ASSERT_TRUE(WaitUntil([&] { return program.Geometry(left, top, width, height) && width == 1600; }, 5000));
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
    ASSERT_TRUE(WaitUntil([&] { return program.Geometry(l, t, w, h) && w == 1600; }, 5000));
    program.Key("alt+Return");
    EXPECT_TRUE(WaitUntil([&] { return program.Geometry(l, t, w, h) && w == width && h == height; }, 5000))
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
  Server().X("xdotool windowsize " + program.window + " 300 200");
  EXPECT_TRUE(WaitUntil(
      [&] { return program.Geometry(left, top, width, height) && width == 640 && height == 480; }, 5000))
      << width << " x " << height;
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
  for (int i = 0; i < 50 && !Contains(program.Err(), line); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(Contains(program.Err(), line)) << program.Err();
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
  EXPECT_TRUE(WaitUntil([&] { return Contains(unsaved.Err(), line); }, 5000)) << unsaved.Err();
  unsaved.Key("a b c d");
  EXPECT_EQ(unsaved.Exit(), 0);
  (void)!system(("rm -rf " + folder).c_str());
}

// Every signal that ends a run, in each mode: headless with snapshots (pixo
// moving its picture), in a window (ringdemo), at a line prompt in the
// terminal (pixo). The run dies by the signal, the terminal is normal again
// (a window run's stdin is also a pipe or /dev/null for some signals),
// the console text so far is out, every snapshot is whole, and one line says
// what was stopped, after the line being typed.
TEST(Window, EachStopSignalEndsTheRunInEveryModeByTheSignalItself) {
  enum class Mode { HeadlessWithSnapshots, Window, TextPrompt };
  const std::string pixoIntro = "\n\npixo 1.0 - prohlizec obrazku, tym Velmork 2026\n";
  char pattern[] = "/tmp/stop_signals_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string folder = pattern, snapshots = folder + "/snap", script = folder + "/script.txt";
  std::string arrows;
  for (int i = 0; i < 3000; ++i) arrows += i % 2 ? "key left\n" : "key right\n";
  std::ofstream(script) << "line krajina.pcx\nkey x\n" + arrows + "key esc\n";
  for (Mode mode : {Mode::HeadlessWithSnapshots, Mode::Window, Mode::TextPrompt}) {
    if (mode != Mode::HeadlessWithSnapshots && !Server().problem.empty()) {
      std::printf("the window and prompt cases skipped: %s\n", Server().problem.c_str());
      break;
    }
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2}) {
      SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + ", signal " + std::to_string(number));
      (void)!std::system(("rm -rf " + snapshots + " && mkdir " + snapshots).c_str());
      // A window run ends so whatever its stdin is: a terminal, a pipe, /dev/null.
      LaunchedProgram::Input input = LaunchedProgram::Input::Terminal;
      if (mode == Mode::Window && (number == SIGINT || number == SIGTERM))
        input = number == SIGINT ? LaunchedProgram::Input::Text : LaunchedProgram::Input::DevNull;
      LaunchedProgram::Options options({"DISPLAY=" + Server().display, "PC_SCALE=1", "PC_SCRIPT"}, input);
      if (mode == Mode::HeadlessWithSnapshots)
        options.env = {"PC_SCRIPT=" + script, "PC_SNAPSHOTS=" + snapshots};
      std::unique_ptr<LaunchedProgram> launched;
      std::unique_ptr<WindowedProgram> windowed;
      LaunchedProgram* program = nullptr;
      std::string blocks;  // what the stop line says of the blocks in use
      if (mode == Mode::HeadlessWithSnapshots) {
        program = (launched = std::make_unique<LaunchedProgram>("pixo", options)).get();
        ASSERT_TRUE(WaitUntil([&] { return Lines(Shell("ls " + snapshots)).size() >= 3; }, 20000));
        blocks = "; 2 XMS blocks (766 KB) were in use";  // the picture's 126 KB and the frame
      } else if (mode == Mode::Window) {
        program = (windowed = std::make_unique<WindowedProgram>("ringdemo", options)).get();
        ASSERT_FALSE(windowed->window.empty());
        blocks = "; 1 XMS block (640 KB) was in use";
      } else {
        program = (launched = std::make_unique<LaunchedProgram>("pixo", options)).get();
        ASSERT_TRUE(WaitUntil([&] { return Contains(program->Out(), "zadej cestu k obrazku:\n"); }, 20000));
        termios modes{};
        ASSERT_TRUE(WaitUntil(
            [&] { return tcgetattr(program->terminal(), &modes) == 0 && (modes.c_lflag & ICANON); }, 5000));
        ASSERT_EQ(write(program->terminal(), "kraj", 4), 4);  // typed, not yet entered
        ASSERT_TRUE(WaitUntil([&] { return Contains(program->TerminalOutput(), "kraj"); }, 5000));
      }
      if (mode == Mode::TextPrompt && number == SIGINT)
        ASSERT_EQ(write(program->terminal(), "\x03", 1), 1);  // Ctrl+C itself
      else
        program->Signal(number);
      EXPECT_EQ(program->Wait(3000), LaunchedProgram::KilledBy + number);
      std::string stopLine = std::string("pc: stopped by SIG") + sigabbrev_np(number) + blocks + "\n";
      std::string err = program->Err(), out = program->Out();
      EXPECT_EQ(err.substr(err.size() < stopLine.size() ? 0 : err.size() - stopLine.size()), stopLine) << err;
      EXPECT_EQ(err.find("still allocated"), std::string::npos) << err;
      termios modes{};
      if (input == LaunchedProgram::Input::Terminal) {
        ASSERT_EQ(tcgetattr(program->terminal(), &modes), 0);
        EXPECT_TRUE((modes.c_lflag & ICANON) && (modes.c_lflag & ECHO));
      }
      if (mode == Mode::HeadlessWithSnapshots) {
        EXPECT_EQ(out.rfind(pixoIntro, 0), 0u) << out;
        EXPECT_TRUE(Contains(out, "zadej cestu k obrazku:\nkrajina.pcx\n")) << out;
        EXPECT_EQ(NotWholePngs(snapshots), std::vector<std::string>{});
      } else if (mode == Mode::Window) {
        EXPECT_EQ(out.rfind("Graficky font 1 byl nahran do pameti...\n", 0), 0u) << out;
      } else {
        EXPECT_EQ(out.rfind(pixoIntro, 0), 0u) << out;
        EXPECT_EQ(out.substr(out.size() - 23), "zadej cestu k obrazku:\n");
        std::string shown = program->TerminalOutput(), ended = number == SIGINT ? "aj^C\r\n" : "kraj\r\n";
        EXPECT_EQ(shown.substr(shown.size() < ended.size() ? 0 : shown.size() - ended.size()), ended);
      }
    }
  }
  (void)!std::system(("rm -rf " + folder).c_str());
}

// The X connection lost while velmork waits for a key: the server killed,
// or the program's connection killed by another client (what xkill does).
// The run ends within a second, its terminal back in normal mode.
TEST(Window, ALostXConnectionEndsTheRunWithinASecondWithStatus3) {
  NEED_X();
  for (bool serverKilled : {true, false})
    for (int round = 0; round < 20; ++round) {
      SCOPED_TRACE(std::string(serverKilled ? "server killed, round " : "windowkill, round ") +
                   std::to_string(round));
      std::unique_ptr<XServer> own = serverKilled ? std::make_unique<XServer>() : nullptr;
      XServer& server = serverKilled ? *own : Server();
      ASSERT_FALSE(server.display.empty()) << server.problem;
      LaunchedProgram program(
          "velmork", LaunchedProgram::Options{{"DISPLAY=" + server.display, "PC_SCALE=1", "PC_SCRIPT"},
                                              LaunchedProgram::Input::Terminal});
      std::string window =
          server.X("timeout 20 xdotool search --sync --onlyvisible --name '^velmork ' | head -1");
      ASSERT_FALSE(window.empty());
      if (serverKilled)
        server.Kill();
      else
        server.X("xdotool windowkill " + window);
      ASSERT_EQ(program.Wait(1000), 3) << program.Err();
      EXPECT_TRUE(Contains(program.Err(), "pc: the connection to the X server " + server.display +
                                              " was lost; the run ends\n"))
          << program.Err();
      termios modes{};
      ASSERT_EQ(tcgetattr(program.terminal(), &modes), 0);
      EXPECT_TRUE((modes.c_lflag & ICANON) && (modes.c_lflag & ECHO));
    }
}

TEST(Window, CtrlZGivesTheShellItsTerminalAndFgTakesRawModeBack) {
  NEED_X();
  WindowedProgram program("colortest", LaunchedProgram::Options{{}, LaunchedProgram::Input::Terminal});
  ASSERT_FALSE(program.window.empty());
  int terminal = program.terminal();
  auto canonical = [terminal] {
    termios modes{};
    tcgetattr(terminal, &modes);
    return (modes.c_lflag & ICANON) != 0;
  };
  auto waitUntil = [](const std::function<bool()>& condition) {
    for (int i = 0; i < 100 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return condition();
  };
  ASSERT_TRUE(waitUntil([&] { return !canonical(); }));  // the key wait reads the raw terminal
  ASSERT_EQ(write(terminal, "\x1a", 1), 1);              // Ctrl+Z
  EXPECT_TRUE(waitUntil(canonical));
  program.Signal(SIGCONT);  // fg
  EXPECT_TRUE(waitUntil([&] { return !canonical(); }));
  ASSERT_EQ(write(terminal, "abcd", 4), 4);  // colortest's four keys, typed in the terminal
  EXPECT_EQ(program.Exit(), 0);
  EXPECT_EQ(program.TerminalOutput().find_first_of("abcd"), std::string::npos) << "echoed";
  std::string err = program.Err();
  std::string note = "pc: keys may be typed in the window or in this terminal\n";
  EXPECT_TRUE(Contains(err, note)) << err;
  EXPECT_EQ(err.find(note), err.rfind(note));
}

// The window's cost while a program waits: the program's CPU and the X
// server's, which draws each frame it is sent. ringdemo redraws all the
// while, and its circle's cost grows with its radius (each step of the
// outline switches the frame's cached page twice): the pointer at the top
// edge gives the largest circle wholly on the screen. Held still, it is
// answered "no key" four times a second, not sixty.
TEST(Window, WaitingForAKeyUsesLittleCpu) {
  NEED_X();
  struct Case {
    const char* program;
    const char* input;
    int pointerX, pointerY;  // -1: left where it is
  };
  for (Case c :
       {Case{"velmork", "", -1, -1}, Case{"pixo", "krajina.pcx\n", -1, -1}, Case{"ringdemo", "", 319, 5}}) {
    SCOPED_TRACE(c.program);
    WindowedProgram program(c.program, c.input);
    ASSERT_FALSE(program.window.empty());
    if (c.pointerX >= 0) program.Mouse(c.pointerX, c.pointerY);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double before = program.CpuSeconds() + Server().CpuSeconds();
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    double used = program.CpuSeconds() + Server().CpuSeconds() - before;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("wait_cpu_%s: %.3f\n", c.program, used / wall);  // share of one core, for ./run bench
    EXPECT_LT(used / wall, 0.06);  // ringdemo's largest circle drawn 60 times a second is about 0.1
  }
}

TEST(Window, InputThatEndsIsALineAndStatus3) {
  NEED_X();
  struct Case {
    const char* program;
    const char* setting;  // PC_VESA=refuse: ringdemo's key wait after its failure line is in text mode
  };
  // A closed stdin is an ended one too (not the next file opened, such as the X connection).
  for (auto input : {LaunchedProgram::Input::DevNull, LaunchedProgram::Input::Closed})
    for (Case c : {Case{"pixo", "PC_VESA"}, Case{"ringdemo", "PC_VESA=refuse"}}) {
      SCOPED_TRACE(std::string(c.program) + (input == LaunchedProgram::Input::Closed ? " closed" : ""));
      LaunchedProgram program(c.program, LaunchedProgram::Options{
                                             {"DISPLAY=" + Server().display, "PC_SCRIPT", c.setting}, input});
      EXPECT_EQ(program.Wait(5000), 3);
      EXPECT_TRUE(Contains(program.Err(), "pc: the console's input has ended\n")) << program.Err();
    }
}

// A file that is there but cannot be opened is not called missing; the
// folder of one that is missing is where the program looked.
TEST(Window, OnlyAMissingFileIsCalledMissingWithTheFolderLookedIn) {
  NEED_X();
  char pattern[] = "/tmp/window_files_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string folder = pattern;
  ASSERT_EQ(symlink("loop", (folder + "/loop").c_str()), 0);
  std::ofstream(folder + "/plain") << "x";
  const struct {
    const char* typed;
    const char* said;  // "": no line at all
  } cases[] = {
      {"/missing.pcx", "pc: there is no file missing.pcx in /\n"}, {"loop", ""}, {"plain/krajina.pcx", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    LaunchedProgram::Options options({"DISPLAY=" + Server().display, "PC_SCRIPT"});
    options.text = std::string(c.typed) + "\nx";
    options.cwd = folder;
    LaunchedProgram program("pixo", options);
    EXPECT_EQ(program.Wait(5000), 0);
    EXPECT_TRUE(Contains(program.Out(), "nejaka chyba...\n"));
    if (*c.said == 0)
      EXPECT_FALSE(Contains(program.Err(), "there is no file")) << program.Err();
    else
      EXPECT_TRUE(Contains(program.Err(), c.said)) << program.Err();
  }
  (void)!system(("rm -rf " + folder).c_str());
}

// A frame presented in the game's form is in the window before the program
// goes on, however long it then computes without calling the PC (velmork's
// computer thinks after presenting its turn).
TEST(Window, APresentedFrameIsShownWhileTheProgramComputes) {
  NEED_X();
  WindowedProgram program("think_after_present");
  ASSERT_FALSE(program.window.empty()) << program.Err();
  EXPECT_TRUE(program.WaitFor([](const std::vector<uint16_t>& p) {
    return std::all_of(p.begin(), p.end(), [](uint16_t pixel) { return pixel == 0xF800; });
  }));
}

// After the program's own line, the name and the folder searched: no more.
TEST(Window, AMissingDataFileIsNamedWithTheFolderLookedIn) {
  NEED_X();
  struct Case {
    const char *program, *folder, *input, *expected;
  };
  for (Case c : {Case{"ringdemo", "/tmp", "",
                      "Soubor s grafickym fontem nebyl nalezen, ci ma nespravnou velikost.\n"
                      "pc: there is no file fixedsys.pcx in /tmp\nfixedsys.pcx\n"},
                 Case{"pixo", DATA_DIR, "nemam.pcx\nx",
                      "zadej cestu k obrazku:\nnejaka chyba...\npc: there is no file nemam.pcx in "}}) {
    SCOPED_TRACE(c.program);
    LaunchedProgram::Options options({"DISPLAY=" + Server().display, "PC_SCRIPT"});
    options.cwd = c.folder;
    options.text = c.input;
    options.errToOut = true;
    LaunchedProgram program(c.program, options);
    EXPECT_EQ(program.Wait(5000), 0);
    std::string out = program.Out();
    std::string expected = c.expected;
    if (std::string(c.program) == "pixo") {
      char* data = realpath(DATA_DIR, nullptr);
      expected += std::string(data) + "\n";
      free(data);
    }
    EXPECT_EQ(out.substr(out.size() < expected.size() ? 0 : out.size() - expected.size()), expected);
  }
}

// A typed line ends at its newline, or at the input's end; a CR before
// the newline is no part of it (as DOS stops a line at CR), and the
// newline is not a key after it: pixo's first frame, the picture on black,
// stays until a key is pressed.
TEST(Window, ATypedLineEndsAtCrLfOrTheInputsEndAndItsNewlineIsNoKey) {
  NEED_X();
  const reference::Picture& landscape = demos_model::Landscape();
  auto firstFrame = [&](const std::vector<uint16_t>& p) {
    return p[0] == landscape.pixels[0] && p[430 + 370 * 640] == 0;  // no red rectangle yet
  };
  for (const char* input : {"krajina.pcx\n", "krajina.pcx\r\n", "krajina.pcx"}) {
    SCOPED_TRACE(testing::PrintToString(input));
    WindowedProgram program("pixo", input);
    ASSERT_FALSE(program.window.empty()) << program.Err();
    EXPECT_TRUE(program.WaitFor(firstFrame));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<uint16_t> later;
    ASSERT_TRUE(program.Screenshot(later));
    EXPECT_TRUE(firstFrame(later));
    program.Key("Escape");
    EXPECT_EQ(program.Exit(), 0);
  }
}

// The console is cleared only where it is a terminal: text sent to a file
// starts with the program's own first line, however stdin is connected.
TEST(Window, ClrScrClearsOnlyAConsoleThatIsATerminal) {
  NEED_X();
  for (bool onTerminal : {false, true}) {
    SCOPED_TRACE(onTerminal);
    LaunchedProgram::Options options({"DISPLAY=" + Server().display, "PC_SCRIPT"},
                                     LaunchedProgram::Input::Terminal);
    options.cwd = "/tmp";  // no fonts: velmork clears, says so and ends
    options.stdoutOnTerminal = onTerminal;
    LaunchedProgram program("velmork", options);
    EXPECT_EQ(program.Wait(5000), 0);
    std::string console = onTerminal ? program.TerminalOutput() : program.Out();
    EXPECT_EQ(console.rfind("\x1b[2J\x1b[H", 0) == 0, onTerminal) << testing::PrintToString(console);
    EXPECT_TRUE(Contains(console, "fixedsys.pcx")) << console;
  }
}

TEST(Window, ADisplayThatCannotBeReachedIsOneLineAndStatus2AtOnce) {
  for (const char* display : {"DISPLAY=:97531", "DISPLAY"}) {
    SCOPED_TRACE(display);
    LaunchedProgram program(
        "colortest", LaunchedProgram::Options{{display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "PC_SCRIPT"},
                                              LaunchedProgram::Input::DevNull});
    EXPECT_EQ(program.Wait(5000), 2);
    EXPECT_EQ(program.Err(),
              "colortest: no display to open a window on; set PC_SCRIPT=<script file> for a headless run\n");
  }
}

TEST(Window, ABadScaleIsOneLineAndStatus2) {
  for (const char* scale : {"PC_SCALE=0", "PC_SCALE=two", "PC_SCALE=2x", "PC_SCALE=17"}) {
    SCOPED_TRACE(scale);
    LaunchedProgram program("colortest",
                            LaunchedProgram::Options{{scale, "PC_SCRIPT"}, LaunchedProgram::Input::DevNull});
    EXPECT_EQ(program.Wait(5000), 2);
    EXPECT_EQ(program.Err(),
              "pc: " + std::string(scale) +
                  " is not a setting of this machine (expected a whole number from 1 to 16)\n");
  }
}

}  // namespace
