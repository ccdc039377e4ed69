// The window's settings, the display check and the desktop's fit, and a
// net for the X errors of a window the server destroyed.
#include "pc/emu/frontend/window_setup.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/emu/frontend/new_file.h"
#include "pc/emu/frontend/terminal.h"
#include "pc/emu/machine/config.h"
#include "pc/emu/machine/settings_table.h"
#include "pc/emu/machine/shown_bytes.h"

namespace emu {
namespace {
// Room for a window manager's frame: borders and a title bar.
constexpr int FrameWidth = 8, FrameHeight = 32;

volatile bool windowGone = false;

// A request on a window that no longer exists: the window was destroyed
// behind SDL's back (e.g. by another client); the run ends as on closing.
int OnXError(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) windowGone = true;
  return 0;
}

// The X server's loss, from the first X call to the last. The line is made
// when the display is first opened, so a signal handler can say it.
char lostLine[160];
size_t lostLineLength = 0;
// The connections to look at when the run faults: the check's own,
// opened before SDL's, and SDL's once its window is there.
volatile int probeConnection = -1, windowConnection = -1;
struct sigaction faultsBefore[5];
constexpr int Faults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

[[noreturn]] void EndForLostConnection() {
  RestoreTerminalModes();
  RemoveUnfinishedFile();
  (void)!write(STDERR_FILENO, lostLine, lostLineLength);
  _exit(3);
}

// The server's end of a connection is closed: end of file, or an error
// (also behind events not yet read).
bool Hung(int fd) {
  if (fd < 0) return false;
  pollfd p{fd, POLLIN | POLLRDHUP, 0};
  if (poll(&p, 1, 0) != 1) return false;
  if (p.revents & (POLLHUP | POLLRDHUP | POLLERR)) return true;
  char c;
  ssize_t n = recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTSOCK);  // at its end
}

bool ConnectionLost() { return Hung(probeConnection) || Hung(windowConnection); }

// The connection to the X server is gone (the server ended, or a client
// killed ours: xkill, xdotool windowkill). Xlib's own handler would exit()
// and an exit handler would then wait on the dead connection; the run ends
// here instead, the terminal and files in order, with the documented status.
int OnXConnectionLost(Display*) {
  std::fflush(stdout);
  EndForLostConnection();
}

// The GL driver does not survive a lost server: inside SDL it may read a
// reply that never came and fault. A fault while a connection is hung is
// the lost server's; any other is passed on as it was.
void OnFault(int number) {
  if (ConnectionLost()) EndForLostConnection();
  for (size_t i = 0; i < sizeof Faults / sizeof Faults[0]; ++i)
    if (Faults[i] == number) sigaction(number, &faultsBefore[i], nullptr);
  raise(number);  // at once (SA_NODEFER): the handler before, or the default action
}

// Catches a lost server from before the first X call: Xlib's handlers and
// the fault net. A check connection of our own shows the server's end, and
// tells a display that cannot be reached before SDL tries it.
bool WatchXServer() {
  // The line first: the server may go while the check connects.
  const char* name = std::getenv("DISPLAY");
  int length = std::snprintf(lostLine, sizeof lostLine,
                             "pc: the connection to the X server %s was lost; the run ends\n",
                             ShownBytes(name != nullptr ? name : "").c_str());
  lostLineLength = std::min(static_cast<size_t>(std::max(length, 0)), sizeof lostLine - 1);
  XSetErrorHandler(OnXError);
  XSetIOErrorHandler(OnXConnectionLost);
  Display* probe = XOpenDisplay(nullptr);
  if (probe == nullptr) return false;
  probeConnection = ConnectionNumber(probe);
  struct sigaction action {};
  action.sa_handler = OnFault;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_NODEFER | SA_RESETHAND;
  for (size_t i = 0; i < sizeof Faults / sizeof Faults[0]; ++i)
    sigaction(Faults[i], &action, &faultsBefore[i]);
  return true;
}

bool RealDisplayDriver(const char* driver) {
  for (const char* real : {"x11", "wayland", "kmsdrm", "cocoa", "windows"})
    if (driver != nullptr && std::strcmp(driver, real) == 0) return true;
  return false;
}
}  // namespace

WindowSettings WindowSettingsFromEnvironment(const char* programPath) {
  WindowSettings settings;
  const char* slash = std::strrchr(programPath, '/');
  settings.program = slash ? slash + 1 : programPath;
  unsigned long scale = 0;
  if (ReadSetting(*FindSetting("PC_SCALE"), scale)) settings.scale = static_cast<int>(scale);
  const char* folder = std::getenv("PC_SCREENSHOTS");
  settings.screenshotFolder = folder != nullptr && *folder != 0 ? folder : ".";
  return settings;
}

void OpenDisplay(const std::string& program) {
  // Ctrl+C and SIGTERM are the machine's own (130, 143), not a window event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  bool x11 = std::getenv("DISPLAY") != nullptr, wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
  if (!chosen && x11 != wayland)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");  // no probing the other
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  bool onX = chosen ? std::strcmp(driver, "x11") == 0 : x11 && !wayland;
  if ((!chosen && !x11 && !wayland) || (onX && !WatchXServer()) || SDL_Init(SDL_INIT_VIDEO) != 0 ||
      (!chosen && !RealDisplayDriver(SDL_GetCurrentVideoDriver()))) {
    std::fprintf(stderr,
                 "%s: no display to open a window on; set PC_SCRIPT=<script file> for a headless run\n",
                 ShownBytes(program).c_str());
    std::exit(2);
  }
  std::atexit(SDL_Quit);
  // SDL chains its own error handler to ours; the server it chose on its
  // own (both DISPLAY and WAYLAND_DISPLAY set) is watched from here.
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0 && (probeConnection >= 0 || WatchXServer())) {
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXConnectionLost);
  }
}

int WindowScale(int requested) {
  int fit = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    fit = std::max(1, std::min((usable.w - FrameWidth) / 640, (usable.h - FrameHeight) / 480));
  if (requested == 0) return fit;
  if (requested > fit) {
    std::fprintf(stderr, "pc: PC_SCALE=%d does not fit the desktop; the window opens at scale %d\n",
                 requested, fit);
    return fit;
  }
  return requested;
}

bool WindowGone() { return windowGone; }

void EndIfXServerLost() {
  if (ConnectionLost()) EndForLostConnection();
}

namespace {
// The window's X display and its own X window; false when not on X.
bool X11Window(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}
}  // namespace

void WatchWindow(SDL_Window* window) {
  Display* display;
  Window xwindow;
  if (X11Window(window, display, xwindow)) windowConnection = ConnectionNumber(display);
}

// A running EWMH window manager names its check window on the root window.
bool WindowManaged(SDL_Window* window) {
  Display* display;
  Window xwindow;
  if (!X11Window(window, display, xwindow)) return true;
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type;
  int format;
  unsigned long count = 0, left;
  unsigned char* value = nullptr;
  bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                  &format, &count, &left, &value) == Success &&
               count == 1;
  if (value != nullptr) XFree(value);
  return found;
}

void LeavePlacementToManager(SDL_Window* window) {
  Display* display;
  Window xwindow;
  if (!WindowManaged(window) || !X11Window(window, display, xwindow)) {
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  XSizeHints* hints = XAllocSizeHints();
  long supplied = 0;
  if (hints != nullptr && XGetWMNormalHints(display, xwindow, hints, &supplied)) {
    hints->flags &= ~(USPosition | PPosition);
    XSetWMNormalHints(display, xwindow, hints);
  }
  if (hints != nullptr) XFree(hints);
}

}  // namespace emu
