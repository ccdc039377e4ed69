// A built program started as a user or a launcher would start it: its own
// environment, stdin from text, /dev/null or a terminal, stdout and stderr
// kept in files; stopped by signals, waited for until they end.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

// The waits below end on their event, however busy the machine is; only a
// program that hangs ends them after HangGuardMs, to fail the test.
constexpr int HangGuardMs = 120000;
// Whether condition became true (looked at every 20 ms).
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = HangGuardMs);

// CPU seconds (user + system) a running process has used so far, from /proc.
double ProcessCpuSeconds(pid_t pid);

class LaunchedProgram {
 public:
  enum class Input { Text, DevNull, Terminal, Closed };
  struct Options {
    Options() = default;
    Options(std::vector<std::string> setEnv, Input from = Input::Text)
        : env(std::move(setEnv)), input(from) {}
    std::vector<std::string> env;   // "NAME=value" set, "NAME" removed
    std::vector<std::string> args;  // the command line after the program's path
    Input input = Input::Text;
    std::string text;  // Input::Text: written to a pipe that is then closed
    std::string cwd = DATA_DIR;
    std::string stdoutPath;  // default: a file of the launch's own
    bool stdoutClosed = false;
    bool stdoutOnTerminal = false;  // Input::Terminal: stdout is the terminal too
    bool errToOut = false;          // stderr into stdout's file, for the order of the two
    // Input::Terminal: started as a shell's & starts it (Signal then reaches only its parent).
    bool inBackground = false;
    std::vector<int> ignoredSignals;  // ignored when the program starts, as nohup or a shell's & leaves them
    long fileSizeLimit = 0;           // bytes a file may grow to (RLIMIT_FSIZE, SIGXFSZ ignored): a full disk
  };
  LaunchedProgram(const std::string& program, const Options& options);
  ~LaunchedProgram();  // kills a program still running
  pid_t pid() const { return pid_; }
  // Sends a signal to the program (with a terminal: to its job).
  void Signal(int number) const;
  // The exit status once the program has ended, KilledBy + n for a death
  // by signal n (not an exit status of the program's own); -2 for a hang,
  // or while it runs on after timeoutMs (0: whether it still runs).
  static constexpr int KilledBy = 1000;
  // A background job that the terminal stopped (SIGTTIN, SIGTTOU): ended
  // then, as nothing would continue it.
  static constexpr int StoppedInTheBackground = 125;
  int Wait(int timeoutMs = HangGuardMs);
  std::string Err() const;
  std::string Out() const;
  // CPU seconds (user + system) used so far, from /proc.
  double CpuSeconds() const { return ProcessCpuSeconds(pid_); }
  // The terminal's side (Input::Terminal): its modes and the bytes written to it.
  int terminal() const { return terminal_; }
  std::string TerminalOutput();

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int terminal_ = -1;
  TempFolder folder_{"launched_"};  // its output and errors
  std::string stdoutPath_, terminalText_;
};
