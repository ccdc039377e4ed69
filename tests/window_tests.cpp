// The programs in real windows under Xvfb, driven as a person would with
// xdotool, checked by screenshots of the window (xwd). Skipped, with a
// message, where Xvfb cannot start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "tests/reference_screen.h"
#include "tests/x_display.h"

namespace {

// A program started in a window (scale 1) from the data folder.
class WindowedProgram {
 public:
  WindowedProgram(const std::string& name, const std::string& input = "") : name_(name) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[0], 0);
      close(fds[1]);
      if (chdir(DATA_DIR) != 0) _exit(120);
      setenv("DISPLAY", Server().display.c_str(), 1);
      setenv("PC_SCALE", "1", 1);
      unsetenv("PC_SCRIPT");
      freopen("/dev/null", "w", stdout);
      std::string path = std::string(PROGRAM_DIR) + "/" + name;
      execl(path.c_str(), path.c_str(), nullptr);
      _exit(127);
    }
    close(fds[0]);
    if (!input.empty()) (void)!write(fds[1], input.data(), input.size());
    close(fds[1]);
    window = Server().X("timeout 20 xdotool search --sync --onlyvisible --name '^" + name + "$' | head -1");
  }
  ~WindowedProgram() {
    if (pid_ > 0 && !exited_) kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
  }
  void Key(const std::string& key) { Server().X("xdotool key --window " + window + " " + key); }
  void Mouse(int x, int y) {
    Server().X("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
  }
  bool Screenshot(std::vector<uint16_t>& pixels) { return WindowScreenshot(window, pixels); }
  // Waits until the window shows what the test wants (or 10 seconds pass).
  bool WaitFor(const std::function<bool(const std::vector<uint16_t>&)>& wanted) {
    for (int i = 0; i < 100; ++i) {
      std::vector<uint16_t> pixels;
      if (Screenshot(pixels) && wanted(pixels)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  int Exit() {
    int status = 0;
    for (int i = 0; i < 100; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -2;
  }
  std::string window;

 private:
  std::string name_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

#define NEED_X()                                                            \
  if (!Server().problem.empty()) GTEST_SKIP() << "X tests skipped: " << Server().problem

TEST(Window, ColortestStepsThroughItsFourPicturesByKey) {
  NEED_X();
  WindowedProgram program("colortest");
  ASSERT_FALSE(program.window.empty());
  for (int picture = 1; picture <= 4; ++picture) {
    SCOPED_TRACE(picture);
    auto level = [picture](int x, int y) -> uint16_t {
      int r = x / 20, g = 0, b = y / 16;
      if (picture == 1) g = x * y / 4800;
      if (picture == 3) r = 0, g = x / 10;
      if (picture == 4) g = y / 8, b = 0;
      return static_cast<uint16_t>((r << 11) | (g << 5) | b);
    };
    EXPECT_TRUE(program.WaitFor([&](const std::vector<uint16_t>& p) {
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
          if (p[y * 640 + x] != level(x, y)) return false;
      return true;
    }));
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

}  // namespace
