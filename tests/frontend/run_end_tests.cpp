// How a headless run ends when its surroundings fail it: a script that is
// not a regular file of at most 4 MB, a console that cannot be written, a
// command line it does not take. (The signals that stop a run, in every
// mode: window_run_tests.cpp.)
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

// --help (or -h) alone is the help; any other command line is refused before
// the program starts, not ignored (`pixo picture.pcx` would otherwise ask for
// the path as if none had been given). Help that cannot be written is a
// failure, as console output is.
TEST(RunEnd, TheCommandLineIsTheHelpOrRefused) {
  const std::string usage = "usage: colortest [--help]\n";
  struct Case {
    std::vector<std::string> args;
    std::string stdoutPath;
    int status;
    std::string err;
  };
  for (const Case& c : {
           Case{{"--help"}, "", 0, ""},
           Case{{"-h"}, "", 0, ""},
           Case{{"--help"},
                "/dev/full",
                4,
                "colortest: the help could not be written (No space left on device)\n"},
           Case{{"krajina.pcx"}, "", 2, "colortest: takes no argument but --help, not krajina.pcx\n" + usage},
           Case{{"--help", "x"}, "", 2, "colortest: takes no argument but --help, not x\n" + usage},
           Case{{"\x1b]0;t\a"},
                "",
                2,
                "colortest: takes no argument but --help, not \\x1B]0;t\\x07\n" + usage},
       }) {
    SCOPED_TRACE(c.args.back());
    // A script that would end the run at once if the program started.
    LaunchedProgram::Options options({"PC_SCRIPT=/nonexistent"}, LaunchedProgram::Input::DevNull);
    options.args = c.args;
    if (!c.stdoutPath.empty()) options.stdoutPath = c.stdoutPath;
    LaunchedProgram program("colortest", options);
    EXPECT_EQ(program.Wait(), c.status);
    EXPECT_EQ(program.Err(), c.err);
    if (c.status == 0) {
      EXPECT_EQ(program.Out().substr(0, usage.size()), usage);
    } else if (c.status == 2) {
      EXPECT_EQ(program.Out(), "");
    }
  }
}

}  // namespace
