// How a headless run ends when its surroundings fail it: a script that is
// not a regular file of at most 4 MB, a console that cannot be written. (The
// signals that stop a run, in every mode: window_run_tests.cpp.)
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/launched_program.h"

namespace {

std::string ScriptFile(const std::string& name, const std::string& text) {
  std::string path = "/tmp/run_end_" + std::to_string(getpid()) + "_" + name;
  std::ofstream(path) << text;
  return path;
}

// Only a regular file of at most 4 MB is a script; anything else is one
// line and status 2 at once (a FIFO without a writer is not waited for).
TEST(RunEnd, AScriptMustBeARegularFileOfAtMostFourMegabytes) {
  std::string fifo = "/tmp/run_end_" + std::to_string(getpid()) + "_fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string keys = "key a\nkey b\nkey c\nkey d\n";
  std::string comment = std::string((4 << 20) - keys.size() - 1, '#') + "\n";  // 4 MB with the keys
  std::string justFits = ScriptFile("fits", comment + keys);
  std::string big = ScriptFile("big", "#" + comment + keys);
  struct Case {
    std::string path, line;
  };
  for (const Case& c :
       {Case{"/tmp", "pc: the script /tmp is not a regular file\n"},
        Case{fifo, "pc: the script " + fifo + " is not a regular file\n"},
        Case{"/dev/zero", "pc: the script /dev/zero is not a regular file\n"},
        Case{big, "pc: the script " + big + " is larger than 4 MB\n"},
        Case{"/nonexistent", "pc: cannot read the script /nonexistent\n"},
        Case{"/nonexistent\x1b[2J\xFF", "pc: cannot read the script /nonexistent\\x1B[2J\\xFF\n"},
        Case{justFits, ""}}) {
    SCOPED_TRACE(c.path);
    LaunchedProgram program("colortest", LaunchedProgram::Options{{"PC_SCRIPT=" + c.path}});
    EXPECT_EQ(program.Wait(), c.path == justFits ? 0 : 2);
    EXPECT_EQ(program.Err(), c.line);
  }
  for (const std::string& path : {fifo, big, justFits}) std::remove(path.c_str());
}

TEST(RunEnd, AConsoleThatCannotBeWrittenIsAFailedRun) {
  std::string script = ScriptFile("keys", "key a\nkey b\nkey c\nkey d\n");
  for (bool closed : {false, true}) {  // a full disk; a stdout the launcher closed
    SCOPED_TRACE(closed);
    LaunchedProgram::Options options({"PC_SCRIPT=" + script}, LaunchedProgram::Input::DevNull);
    options.stdoutPath = "/dev/full";
    options.stdoutClosed = closed;
    LaunchedProgram program("colortest", options);
    EXPECT_EQ(program.Wait(), 4);
    EXPECT_EQ(program.Err(), "pc: the console output could not be written\n");
  }
  std::remove(script.c_str());
}

}  // namespace
