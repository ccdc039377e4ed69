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

#include "tests/support/demos_model.h"
#include "tests/support/reference_screen.h"

namespace {

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

class XServer {
 public:
  XServer() {
    if (Shell("for c in Xvfb xdotool xwd xwdtopnm; do command -v $c; done | wc -l") != "4") {
      problem = "Xvfb, xdotool, xwd or xwdtopnm is not installed";
      return;
    }
    for (int n = 90; n < 110 && display.empty(); ++n) {
      std::string name = ":" + std::to_string(n);
      if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) continue;
      pid_ = fork();
      if (pid_ == 0) {
        freopen("/dev/null", "w", stderr);
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr);
        _exit(127);
      }
      for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (Shell("DISPLAY=" + name + " xdotool getmouselocation >/dev/null 2>&1 && echo up") == "up") {
          display = name;
          break;
        }
      }
      if (display.empty()) kill(pid_, SIGTERM), waitpid(pid_, nullptr, 0), pid_ = -1;
    }
    if (display.empty()) problem = "Xvfb could not start";
  }
  ~XServer() {
    if (pid_ > 0) kill(pid_, SIGTERM), waitpid(pid_, nullptr, 0);
  }
  std::string X(const std::string& command) const { return Shell("DISPLAY=" + display + " " + command); }
  std::string display, problem;

 private:
  pid_t pid_ = -1;
};

XServer& Server() {
  static XServer server;
  return server;
}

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
  // The window's picture as 5:6:5 (the top bits of each channel), cut
  // from a screenshot of the whole screen at the window's place.
  bool Screenshot(std::vector<uint16_t>& pixels) {
    std::istringstream geometry(Server().X("xdotool getwindowgeometry --shell " + window));
    int left = -1, top = -1;
    for (std::string line; std::getline(geometry, line);) {
      if (line.rfind("X=", 0) == 0) left = std::stoi(line.substr(2));
      if (line.rfind("Y=", 0) == 0) top = std::stoi(line.substr(2));
    }
    std::string ppm = "/tmp/window_shot_" + std::to_string(getpid()) + ".ppm";
    Server().X("xwd -silent -root | xwdtopnm > " + ppm + " 2>/dev/null");
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    if (magic != "P6" || left < 0 || top < 0 || left + 640 > w || top + 480 > h) return false;
    size_t sampleBytes = max > 255 ? 2 : 1;  // xwdtopnm may write 16-bit samples
    std::vector<unsigned char> raw(static_cast<size_t>(w) * h * 3 * sampleBytes);
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    auto sample = [&](int x, int y, int channel) {  // the high byte
      return static_cast<int>(raw[((static_cast<size_t>(y) * w + x) * 3 + channel) * sampleBytes]);
    };
    pixels.resize(640 * 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        pixels[y * 640 + x] = reference::Pack(sample(left + x, top + y, 0), sample(left + x, top + y, 1),
                                              sample(left + x, top + y, 2));
    return true;
  }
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
    reference::Screen gradient;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) gradient.Set(x, y, demos_model::Gradient(picture, x, y));
    EXPECT_TRUE(program.WaitFor([&](const std::vector<uint16_t>& p) { return p == gradient.pixels; }));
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
