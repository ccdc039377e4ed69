// Xvfb on a display number of its own choice, and window screenshots through xwd.
#include "tests/support/x_display.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/launched_program.h"
#include "tests/support/reference_screen.h"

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

double XServer::CpuSeconds() const { return pid_ > 0 ? ProcessCpuSeconds(pid_) : 0; }

XServer::XServer(const std::string& screen) {
  if (Shell("for c in Xvfb xdotool xwd xwdtopnm xprop; do command -v $c; done | wc -l") != "5") {
    problem = "Xvfb, xdotool, xwd, xwdtopnm or xprop is not installed";
    return;
  }
  // Xvfb chooses a free display itself and writes its number to a pipe, so
  // two test programs starting servers at once never share one.
  int ready[2];
  if (pipe(ready) != 0) {
    problem = "no pipe for Xvfb";
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    if (!freopen("/dev/null", "w", stderr)) _exit(127);
    std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           nullptr);
    _exit(127);
  }
  close(ready[1]);
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  char c;
  while (poll(&wait, 1, 20000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  for (int i = 0; i < 100 && !number.empty() && display.empty(); ++i) {
    if (Shell("DISPLAY=:" + number + " xdotool getmouselocation >/dev/null 2>&1 && echo up") == "up")
      display = ":" + number;
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (display.empty() && pid_ > 0) kill(pid_, SIGTERM), waitpid(pid_, nullptr, 0), pid_ = -1;
  if (display.empty()) problem = "Xvfb could not start";
}

XServer::~XServer() { Kill(); }

void XServer::Kill() {
  if (pid_ > 0) kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

XServer& Server() {
  static XServer server;
  return server;
}

bool WindowGeometry(const std::string& window, int& left, int& top, int& width, int& height) {
  std::istringstream geometry(Server().X("xwininfo -id " + window));
  left = top = width = height = -1;
  for (std::string line; std::getline(geometry, line);) {
    auto value = [&line](const char* name) {
      size_t at = line.find(name);
      return at == std::string::npos ? -1 : std::stoi(line.substr(at + std::strlen(name)));
    };
    if (value("Absolute upper-left X:") >= 0) left = value("Absolute upper-left X:");
    if (value("Absolute upper-left Y:") >= 0) top = value("Absolute upper-left Y:");
    if (value("Width:") >= 0) width = value("Width:");
    if (value("Height:") >= 0) height = value("Height:");
  }
  return left >= 0 && top >= 0;
}

// As a user's click on the maximise button has the window manager do it.
bool Maximise(const std::string& window) {
  Display* display = XOpenDisplay(Server().display.c_str());
  if (display == nullptr) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = std::stoul(window);
  e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;  // add
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  e.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &e);
  XCloseDisplay(display);
  for (int i = 0; i < 50; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(100)))
    if (Server().X("xprop -id " + window + " _NET_WM_STATE").find("MAXIMIZED_HORZ") != std::string::npos)
      return true;
  return false;
}

bool WindowScreenshot(const std::string& window, std::vector<uint16_t>& pixels, int insetX, int insetY,
                      int scale) {
  int left, top, width, height;
  if (!WindowGeometry(window, left, top, width, height)) return false;
  left += insetX, top += insetY;
  std::string ppm = "/tmp/window_shot_" + std::to_string(getpid()) + ".ppm";
  Server().X("xwd -silent -root | xwdtopnm > " + ppm + " 2>/dev/null");
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  if (magic != "P6" || left + 640 * scale > w || top + 480 * scale > h) return false;
  size_t sampleBytes = max > 255 ? 2 : 1;  // xwdtopnm may write 16-bit samples
  std::vector<unsigned char> raw(static_cast<size_t>(w) * h * 3 * sampleBytes);
  in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
  auto sample = [&](int x, int y, int channel) {  // the high byte
    return static_cast<int>(raw[((static_cast<size_t>(y) * w + x) * 3 + channel) * sampleBytes]);
  };
  pixels.resize(640 * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      pixels[y * 640 + x] = reference::Pack(sample(left + x * scale, top + y * scale, 0),
                                            sample(left + x * scale, top + y * scale, 1),
                                            sample(left + x * scale, top + y * scale, 2));
  return static_cast<bool>(in);
}
