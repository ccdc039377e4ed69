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

// Only the forms the README names: no number form strtoul would also take,
// no character beyond printable ASCII (each line shows the value as typed,
// with what would act on a terminal escaped).
TEST(HeadlessScript, SettingsAreCheckedAsTyped) {
  struct Case {
    const char* setting;
    const char* shown;
  } cases[] = {
      {"PC_XMS_KB= 600", "PC_XMS_KB= 600"},
      {"PC_XMS_KB=+600", "PC_XMS_KB=+600"},
      {"PC_XMS_KB=-1", "PC_XMS_KB=-1"},
      {"PC_XMS_VERSION=0x300", "PC_XMS_VERSION=0x300"},
      {"PC_XMS_REVISION= 35F", "PC_XMS_REVISION= 35F"},
      {"PC_XMS_KB=\xC4\xB1\xC4\xB1", "PC_XMS_KB=\xC4\xB1\xC4\xB1"},  // dotless i, twice: not 11
      {"PC_XMS=\xC5\xAF"
       "ff",
       "PC_XMS=\xC5\xAF"
       "ff"},
      {"PC_XMS_KB=9\xC4\x80"
       "0",
       "PC_XMS_KB=9\xC4\x80"
       "0"},
      {"PC_XMS_KB=\xF0\x9F\x98\x80", "PC_XMS_KB=\xF0\x9F\x98\x80"},
      {"PC_MOUSE=\x1B[2Jon", "PC_MOUSE=\\x1B[2Jon"},
      {"PC_VESA=on\x7F", "PC_VESA=on\\x7F"},
      {"PC_VESA=\xC2\x9Bon", "PC_VESA=\\xC2\\x9Bon"},  // a C1 control
      {"PC_XMS_HMA=\xFFon", "PC_XMS_HMA=\\xFFon"},
      {"PC_XMS_KB=\xE0\x80\xB1", "PC_XMS_KB=\\xE0\\x80\\xB1"},  // an overlong 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    ProgramRun run = RunProgram("colortest", "key a\n", RunOptions{{c.setting}, "", false});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(
        run.err.rfind("pc: " + std::string(c.shown) + " is not a setting of this machine (expected ", 0), 0u)
        << run.err;
  }
  // Words in any case, hexadecimal digits in either.
  for (const char* setting : {"PC_VESA=REFUSE", "PC_XMS=Off", "PC_XMS_VERSION=035f", "PC_MOUSE=OFF"}) {
    SCOPED_TRACE(setting);
    ProgramRun run =
        RunProgram("colortest", "key a\nkey b\nkey c\nkey d\n", RunOptions{{setting}, "", false});
    EXPECT_EQ(run.err.find("is not a setting"), std::string::npos) << run.err;
  }
  EXPECT_NE(
      RunProgram("colortest", "key x\n", RunOptions{{"PC_VESA=REFUSE"}, "", false}).out.find("doslo k chybe"),
      std::string::npos);
}

}  // namespace
