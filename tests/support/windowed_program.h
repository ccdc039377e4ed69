// What the window tests share: a window manager on the test server, a
// program started in a window of it and driven with xdotool, and the checks
// of what its screenshots show.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/demos_model.h"
#include "tests/support/launched_program.h"
#include "tests/support/x_display.h"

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
    running = WaitUntil(Managed);
  }
  ~WindowManager() {
    if (pid_ > 0) kill(pid_, SIGTERM), waitpid(pid_, nullptr, 0);
    WaitUntil([] { return !Managed(); });
  }
  bool running = false;

 private:
  static bool Managed() {
    return Server().X("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
  }
  pid_t pid_ = -1;
};

// A program started in a window (scale 1 unless the test says otherwise)
// from the data folder.
class WindowedProgram : public LaunchedProgram {
 public:
  WindowedProgram(const std::string& name, Options options = {})
      : LaunchedProgram(name, WithDisplay(options)) {
    window = Server().X("timeout " + std::to_string(HangGuardMs / 1000) +
                        " xdotool search --sync --onlyvisible --name '^" + name + " ' | head -1");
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
  // Waits until the window shows what the test wants.
  bool WaitFor(const std::function<bool(const std::vector<uint16_t>&)>& wanted, int insetX = 0,
               int insetY = 0, int scale = 1) {
    return WaitUntil([&] {
      std::vector<uint16_t> pixels;
      return Screenshot(pixels, insetX, insetY, scale) && wanted(pixels);
    });
  }
  int Exit() { return Wait(); }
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

inline bool ShowsColortestPicture(const std::vector<uint16_t>& p, int picture) {
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (p[y * 640 + x] != demos_model::Gradient(picture, x, y)) return false;
  return true;
}

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

#define NEED_X() \
  if (!Server().problem.empty()) GTEST_SKIP() << "X tests skipped: " << Server().problem
