// Terminal modes with termios; a saved normal mode is put back at exit and
// on the signals that end a program (Ctrl+C, crashes).
#include "pc/emu/frontend/terminal.h"

#include <poll.h>
#include <csignal>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

namespace emu {
namespace {
termios normalMode;
bool saved = false;

void RestoreTerminal() {
  if (saved) tcsetattr(STDIN_FILENO, TCSANOW, &normalMode);
}

void OnFatalSignal(int number) {
  RestoreTerminal();
  std::signal(number, SIG_DFL);
  std::raise(number);
}
}  // namespace

Terminal::Terminal() {
  interactive_ = isatty(STDIN_FILENO) != 0;
  if (!interactive_ || tcgetattr(STDIN_FILENO, &normalMode) != 0) return;
  saved = true;
  std::atexit(RestoreTerminal);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
    std::signal(s, OnFatalSignal);
}

void Terminal::Raw() {
  if (!saved || raw_) return;
  termios raw = normalMode;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));  // ISIG stays: Ctrl+C still ends
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  raw_ = true;
}

void Terminal::Normal() {
  if (!saved || !raw_) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &normalMode);
  raw_ = false;
}

std::string Terminal::ReadAvailable(int timeoutMs) {
  std::string bytes;
  if (ended_) {
    if (timeoutMs > 0) poll(nullptr, 0, timeoutMs);
    return bytes;
  }
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  while (poll(&fd, 1, bytes.empty() ? timeoutMs : 0) > 0 && (fd.revents & (POLLIN | POLLHUP))) {
    char buffer[64];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      ended_ = true;
      break;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return bytes;
}

bool Terminal::ReadLine(std::string& line) {
  Normal();
  std::cout.flush();
  return static_cast<bool>(std::getline(std::cin, line));
}

}  // namespace emu
