// An X display of our own under Xvfb for tests that drive real windows with
// xdotool, and screenshots of a window's 640 x 480 picture as 5:6:5.
#pragma once
#include <stdint.h>
#include <sys/types.h>

#include <string>
#include <vector>

std::string Shell(const std::string& command);  // its stdout, trailing blanks cut

class XServer {
 public:
  // screen: Xvfb's width x height x depth.
  explicit XServer(const std::string& screen = "1600x1000x24");
  ~XServer();
  // A command run with DISPLAY set to this server.
  std::string X(const std::string& command) const { return Shell("DISPLAY=" + display + " " + command); }
  // Ends the server at once, as a crash or a logout would.
  void Kill();
  // The server's CPU seconds so far: what drawing the windows costs it.
  double CpuSeconds() const;
  std::string display, problem;  // problem: why there is no display

 private:
  pid_t pid_ = -1;
};

// The one server of a test program, started at first use.
XServer& Server();

// The window's inside: its place on the screen and its size (xwininfo:
// xdotool counts a window manager's frame twice).
bool WindowGeometry(const std::string& window, int& left, int& top, int& width, int& height);
// Asks the window manager to maximise the window; true once it has.
bool Maximise(const std::string& window);
// The window's picture, 640 x 480 from inset into it (each of its pixels a
// scale x scale square on the screen), cut from a screenshot
// of the whole screen; each pixel the top bits of its channels, so both the
// host's bit replication and DOSBox's shifts give the 5:6:5 value back.
bool WindowScreenshot(const std::string& window, std::vector<uint16_t>& pixels, int insetX = 0,
                      int insetY = 0, int scale = 1);
