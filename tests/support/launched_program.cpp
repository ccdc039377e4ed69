// Starting, signalling and waiting for a built program in a child process.
#include "tests/support/launched_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "tests/support/file_text.h"

namespace {
// As a job-control shell starts a program: in its own process group, in the
// foreground of the terminal (or, for a shell's &, left in the background),
// with a parent in the same session (so that Ctrl+Z really stops it). The
// parent passes the program's status on.
void StartAsJob(bool inBackground) {
  pid_t job = fork();
  if (job != 0) {
    // The signals sent to the job are the program's: the parent lives on to
    // pass its status on, as a shell waiting for its foreground job does.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2}) signal(s, SIG_IGN);
    int status = 0;
    while (waitpid(job, &status, inBackground ? WUNTRACED : 0) < 0) {
    }
    if (WIFSTOPPED(status)) kill(job, SIGKILL), _exit(LaunchedProgram::StoppedInTheBackground);
    if (WIFSIGNALED(status)) signal(WTERMSIG(status), SIG_DFL), raise(WTERMSIG(status));
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
  }
  setpgid(0, 0);
  // Signals reach the foreground's group, the parent's: a job left in the
  // background ends with it.
  if (inBackground) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    return;
  }
  signal(SIGTTOU, SIG_IGN);
  tcsetpgrp(0, getpid());
  signal(SIGTTOU, SIG_DFL);
}
}  // namespace

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

LaunchedProgram::LaunchedProgram(const std::string& program, const Options& options) {
  stdoutPath_ = options.stdoutPath.empty() ? folder_ / "out.txt" : options.stdoutPath;
  int fds[2] = {-1, -1};
  if (options.input == Input::Text && pipe(fds) != 0) return;
  std::fflush(stdout);
  std::fflush(stderr);
  if (options.input == Input::Terminal) {
    pid_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
  } else {
    pid_ = fork();
  }
  if (pid_ != 0) {
    if (options.input == Input::Text) {
      close(fds[0]);
      (void)!write(fds[1], options.text.data(), options.text.size());
      close(fds[1]);
    }
    return;
  }
  if (options.input == Input::Terminal) StartAsJob(options.inBackground);
  if (options.input == Input::Text) dup2(fds[0], 0), close(fds[0]), close(fds[1]);
  if (options.input == Input::DevNull) dup2(open("/dev/null", O_RDONLY), 0);
  if (chdir(options.cwd.c_str()) != 0) _exit(120);
  for (const std::string& e : options.env) {
    size_t eq = e.find('=');
    if (eq == std::string::npos)
      unsetenv(e.c_str());
    else
      setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
  }
  int out = open(stdoutPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int err = open((folder_ / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (out < 0 || err < 0) _exit(121);
  if (!options.stdoutOnTerminal) dup2(out, 1);
  dup2(options.errToOut ? out : err, 2);
  close(out);
  close(err);
  for (int number : options.ignoredSignals) signal(number, SIG_IGN);
  if (options.fileSizeLimit > 0) {
    rlimit limit = {static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG, as one on a full disk fails
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (options.input == Input::Closed) close(0);
  if (options.stdoutClosed) close(1);
  std::string path = std::string(PROGRAM_DIR) + "/" + program;
  std::vector<char*> argv = {const_cast<char*>(path.c_str())};
  for (const std::string& arg : options.args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  _exit(127);
}

LaunchedProgram::~LaunchedProgram() {
  if (pid_ > 0 && !exited_) kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
  if (terminal_ >= 0) close(terminal_);
}

void LaunchedProgram::Signal(int number) const {
  if (pid_ <= 0 || exited_) return;
  if (terminal_ >= 0)
    kill(-tcgetpgrp(terminal_), number);  // the job, as the terminal signals it
  else
    kill(pid_, number);
}

int LaunchedProgram::Wait(int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  while (pid_ > 0) {
    TerminalOutput();  // a terminal nobody reads would block the program's writes
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : KilledBy + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() > end) return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

std::string LaunchedProgram::Err() const { return FileText(folder_ / "err.txt"); }
std::string LaunchedProgram::Out() const { return FileText(stdoutPath_); }

double ProcessCpuSeconds(pid_t pid) {
  std::string stat = FileText("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // after the name, which may hold spaces
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stol(field);  // utime, stime
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string LaunchedProgram::TerminalOutput() {
  if (terminal_ < 0) return terminalText_;
  pollfd fd{terminal_, POLLIN, 0};
  char buffer[512];
  ssize_t n;
  while (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) && (n = read(terminal_, buffer, sizeof buffer)) > 0)
    terminalText_.append(buffer, static_cast<size_t>(n));
  return terminalText_;
}
