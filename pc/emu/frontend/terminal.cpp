// Terminal modes with termios; a saved normal mode is put back at exit, on
// the signals that end a program and while the job is stopped (Ctrl+Z);
// raw mode comes back when the job continues (fg).
#include "pc/emu/frontend/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "pc/emu/machine/stop_signals.h"

namespace emu {
namespace {
termios normalMode, rawMode;
bool saved = false;
volatile sig_atomic_t rawActive = 0;
constexpr int WaitSliceMs = 50;  // a blocked read looks at the stop flag this often

// sigaction, not signal: it is the one of the two that a handler may call.
void SetHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

void OnFatalSignal(int number) {
  RestoreTerminalModes();
  SetHandler(number, SIG_DFL);
  raise(number);
}

// Ctrl+Z: the shell gets its terminal back in normal mode, then the job stops.
void OnSuspend(int) {
  if (rawActive) tcsetattr(STDIN_FILENO, TCSANOW, &normalMode);
  SetHandler(SIGTSTP, SIG_DFL);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  SetHandler(SIGTSTP, OnSuspend);
  if (rawActive) tcsetattr(STDIN_FILENO, TCSANOW, &rawMode);
}

// fg (or any SIGCONT): the program was in raw mode, so it is again.
void OnContinue(int) {
  if (rawActive) tcsetattr(STDIN_FILENO, TCSANOW, &rawMode);
}
}  // namespace

void RestoreTerminalModes() {
  if (saved) tcsetattr(STDIN_FILENO, TCSANOW, &normalMode);
}

void Terminal::EndTypedLine() {
  if (!interactive_ || !readingLine_) return;
  int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (tty >= 0) (void)!write(tty, "\n", 1), close(tty);
}

Terminal::Terminal() {
  interactive_ = isatty(STDIN_FILENO) != 0;
  if (!interactive_ || tcgetattr(STDIN_FILENO, &normalMode) != 0) return;
  saved = true;
  rawMode = normalMode;
  rawMode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));  // ISIG stays: Ctrl+C still ends
  rawMode.c_cc[VMIN] = 0;
  rawMode.c_cc[VTIME] = 0;
  std::atexit(RestoreTerminalModes);
  // The faults; the signals that stop a run are the machine's (stop_signals.h).
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) SetHandler(s, OnFatalSignal);
  SetHandler(SIGTSTP, OnSuspend);
  SetHandler(SIGCONT, OnContinue);
}

void Terminal::Raw() {
  if (!saved || rawActive) return;
  rawActive = 1;
  tcsetattr(STDIN_FILENO, TCSANOW, &rawMode);
}

void Terminal::Normal() {
  if (!saved || !rawActive) return;
  rawActive = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &normalMode);
}

// Reads what is there into input_, waiting up to timeoutMs when nothing is.
void Terminal::Fill(int timeoutMs) {
  if (ended_) {
    if (timeoutMs > 0) poll(nullptr, 0, timeoutMs);
    return;
  }
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  bool first = true;
  while (poll(&fd, 1, first ? timeoutMs : 0) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR))) {
    first = false;
    char buffer[256];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      ended_ = true;
      break;
    }
    input_.append(buffer, static_cast<size_t>(n));
  }
}

std::string Terminal::ReadAvailable(int timeoutMs) {
  if (input_.empty())
    Fill(timeoutMs);
  else
    Fill(0);
  std::string bytes;
  bytes.swap(input_);
  return bytes;
}

bool Terminal::ReadLine(std::string& line) {
  Normal();
  std::fflush(stdout);
  size_t end;
  readingLine_ = true;
  while ((end = input_.find('\n')) == std::string::npos && !ended_) {
    CheckStop();
    Fill(WaitSliceMs);
  }
  readingLine_ = false;
  if (end == std::string::npos) {  // the input ended: its last line, if any
    if (input_.empty()) return false;
    end = input_.size();
  }
  line = input_.substr(0, end);
  input_.erase(0, end + 1);
  line.erase(std::min(line.find('\r'), line.size()));  // a line stops at CR, as DOS stops it
  return true;
}

}  // namespace emu
