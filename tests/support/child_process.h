// Runs a piece of test code in a child process, so that code which ends the
// program (Halt, RunError, the library's fatal stops) can be observed.
#pragma once
#include <functional>
#include <string>

struct ChildResult {
  int exitCode = -1;   // -1 when the child did not exit normally
  int signal = 0;      // the signal that ended it, if one did
  std::string output;  // what it wrote on stdout and stderr
};

ChildResult RunInChild(const std::function<void()>& body);
