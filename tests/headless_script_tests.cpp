// The headless runner's script contract, seen through a built program:
// input that does not fit or runs out, malformed scripts and settings.
#include <gtest/gtest.h>

#include "tests/support/program_runner.h"

namespace {

TEST(HeadlessScript, InputThatDoesNotFitOrRunsOutStopsWithStatusThree) {
  ProgramRun early = RunProgram("colortest", "key a\nkey b\n");
  EXPECT_EQ(early.exitCode, 3);
  EXPECT_NE(early.err.find("after the script has ended"), std::string::npos) << early.err;
  ProgramRun misfit = RunProgram("colortest", "line hello\n");
  EXPECT_EQ(misfit.exitCode, 3);
  EXPECT_NE(misfit.err.find("script line 1"), std::string::npos) << misfit.err;
}

TEST(HeadlessScript, MalformedScriptsAndSettingsAreRefused) {
  EXPECT_EQ(RunProgram("colortest", "key toolong\n").exitCode, 2);
  for (const char* setting :
       {"PC_VESA=maybe", "PC_VESA_GRANULARITY=2", "PC_VESA_GRANULARITY=12", "PC_VESA_GRANULARITY=128",
        "PC_VESA_GRANULARITY=4k", "PC_VESA_READ_ONLY=yes", "PC_VESA_LINE_BYTES=1024",
        "PC_VESA_LINE_BYTES=2049", "PC_VESA_LINE_BYTES=8192"}) {
    SCOPED_TRACE(setting);
    ProgramRun run = RunProgram("colortest", "", RunOptions{{setting}, "", true});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(
        run.err.rfind(std::string("pc: ") + setting + " is not a setting of this machine (expected ", 0), 0u)
        << run.err;
  }
}

}  // namespace
