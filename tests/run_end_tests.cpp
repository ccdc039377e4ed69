// How a headless run ends when its surroundings fail or stop it: a script
// that is a folder, a console that cannot be written, SIGINT and SIGTERM
// with the transcript written so far on stdout.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/launched_program.h"

namespace {

std::string ScriptFile(const std::string& name, const std::string& text) {
  std::string path = "/tmp/run_end_" + std::to_string(getpid()) + "_" + name;
  std::ofstream(path) << text;
  return path;
}

TEST(RunEnd, AScriptThatIsAFolderIsAnError) {
  LaunchedProgram program("colortest", LaunchedProgram::Options{{"PC_SCRIPT=/tmp"}});
  EXPECT_EQ(program.Wait(5000), 2);
  EXPECT_EQ(program.Err(), "pc: cannot read the script /tmp\n");
}

TEST(RunEnd, AConsoleThatCannotBeWrittenIsAFailedRun) {
  std::string script = ScriptFile("keys", "key a\nkey b\nkey c\nkey d\n");
  for (bool closed : {false, true}) {  // a full disk; a stdout the launcher closed
    SCOPED_TRACE(closed);
    LaunchedProgram::Options options({"PC_SCRIPT=" + script}, LaunchedProgram::Input::DevNull);
    options.stdoutPath = "/dev/full";
    options.stdoutClosed = closed;
    LaunchedProgram program("colortest", options);
    EXPECT_EQ(program.Wait(5000), 4);
    EXPECT_EQ(program.Err(), "pc: the console output could not be written\n");
  }
  std::remove(script.c_str());
}

TEST(RunEnd, StopSignalsEndAHeadlessRunWithItsTranscriptSoFar) {
  std::string script = ScriptFile("idle", "idle 100000000\n");  // ringdemo draws until stopped
  for (int number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(number);
    LaunchedProgram program("ringdemo", LaunchedProgram::Options{{"PC_SCRIPT=" + script}});
    // Its first line (buffered, not yet in the file) is written long before a
    // fifth of a second of drawing: CPU time, however loaded the machine.
    ASSERT_TRUE(WaitUntil([&] { return program.CpuSeconds() >= 0.2; }, 20000));
    program.Signal(number);
    EXPECT_EQ(program.Wait(3000), 128 + number);
    EXPECT_EQ(program.Out().rfind("Graficky font 1 byl nahran do pameti...\n", 0), 0u) << program.Out();
  }
  std::remove(script.c_str());
}

}  // namespace
