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
  EXPECT_EQ(RunProgram("colortest", "", RunOptions{{"PC_VESA=maybe"}, "", true}).exitCode, 2);
}

}  // namespace
