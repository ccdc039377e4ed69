// Terminal modes with termios; a saved normal mode is put back at exit, on
// the signals that end a program and while the job is stopped (Ctrl+Z);
// raw mode comes back when the job continues in the foreground (fg). A job
// in the background leaves the terminal alone.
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
volatile sig_atomic_t rawActive = 0;  // raw mode is asked for
volatile sig_atomic_t rawShown = 0;   // and the terminal is in it
constexpr int WaitSliceMs = 50;       // a blocked read looks at the stop flag this often

// The modes are the job's to set only while it has the terminal: in the
// background (a shell's &, or bg after Ctrl+Z) they are the shell's, and
// setting them would stop the job (SIGTTOU). fg gives raw mode back, on
// SIGCONT or, for a job that was running in the background, at its next
// key poll (ReadAvailable).
bool OwnsTerminal() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

void SetModes(const termios& modes) {
  if (!OwnsTerminal()) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  rawShown = &modes == &rawMode;
}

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
  if (rawActive) SetModes(normalMode);
  SetHandler(SIGTSTP, SIG_DFL);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  SetHandler(SIGTSTP, OnSuspend);
  if (rawActive) SetModes(rawMode);
}

// fg (or any SIGCONT): the program was in raw mode, so it is again.
void OnContinue(int) {
  if (rawActive) SetModes(rawMode);
}
}  // namespace

void RestoreTerminalModes() {
  if (saved) SetModes(normalMode);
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
  SetModes(rawMode);
}

void Terminal::Normal() {
  if (!saved || !rawActive) return;
  rawActive = 0;
  SetModes(normalMode);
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
  if (interactive_ && !OwnsTerminal()) {
    // A background job's keys are its window's: a read would stop it
    // (SIGTTIN), and what is typed is the shell's. A line is read all the
    // same (ReadLine): the job then stops until fg, as any program does.
    if (timeoutMs > 0) poll(nullptr, 0, timeoutMs);
  } else {
    if (rawActive && !rawShown) SetModes(rawMode);  // brought to the foreground
    Fill(input_.empty() ? timeoutMs : 0);
  }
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
