// The headless runner's script contract, seen through a built program:
// input that does not fit or runs out, malformed scripts and settings, line
// ends, the last screen and the key left waiting at exit.
#include <gtest/gtest.h>

#include "pc/emu/frontend/headless.h"
#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/settings_table.h"
#include "tests/support/demos_model.h"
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

// The settings are judged by one rule in every mode: the window's scale in
// a headless run too, and an empty value is malformed, never 0 or the default.
TEST(HeadlessScript, EveryModeJudgesEverySettingByItsRowAndAnEmptyValueIsMalformed) {
  auto expectRefused = [](const std::string& setting, const std::string& expected) {
    SCOPED_TRACE(setting);
    ProgramRun run = RunProgram("colortest", "key a\n", RunOptions{{setting}, "", false});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "pc: " + setting + " is not a setting of this machine (expected " + expected + ")\n");
  };
  for (const char* scale :
       {"0", "17", "two", "2x", " 2", "+2", "0x2", "1.5", "-1", "99999999999999999999", ""})
    expectRefused("PC_SCALE=" + std::string(scale), "a whole number from 1 to 16");
  for (const emu::Setting& setting : emu::AllSettings())
    if (setting.kind != emu::SettingKind::Text)
      expectRefused(setting.name + std::string("="), setting.expected);
  ProgramRun scaled =
      RunProgram("colortest", "key a\nkey b\nkey c\nkey d\n", RunOptions{{"PC_SCALE=16"}, "", false});
  EXPECT_EQ(scaled.exitCode, 0) << scaled.err;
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
  ProgramRun ext = RunProgram("colortest", "key a\next 256\n");
  EXPECT_EQ(ext.exitCode, 2);
  EXPECT_EQ(ext.err, "pc: script line 2: ext takes a code 0 to 255: ext 256\n");
}

// A script line quoted in a message shows every byte that is not plain
// text as \xNN, by the settings' rule: an escape sequence cannot act on
// the terminal, a NUL does not cut the line, a BOM is seen.
TEST(HeadlessScript, ScriptLinesAreQuotedWithTheirBytesEscaped) {
  const std::string keyRule = "a key is one printable character or a key name: ";
  const struct {
    std::string script, err;
  } cases[] = {
      {"key \x1b[2J\x1b]0;title\x07", "pc: script line 1: " + keyRule + "key \\x1B[2J\\x1B]0;title\\x07\n"},
      {std::string("key a\0b\n", 8), "pc: script line 1: " + keyRule + "key a\\x00b\n"},
      {"\xEF\xBB\xBFkey a\n", "pc: script line 1: unknown event: \\xEF\\xBB\\xBFkey a\n"},
      {"key a\nkey \xFF\xC3\n", "pc: script line 2: " + keyRule + "key \\xFF\\xC3\n"},
      {"mouse 1 \xE2\x80\xAE"
       "2\n",
       "pc: script line 1: mouse takes two whole numbers from -32768 to 32767: mouse 1 \\xE2\\x80\\xAE2\n"},
      {"line \x1b[31m\xC3\xA1\n",
       "pc: script: the program asks for a key, but script line 1 is: line \\x1B[31m\xC3\xA1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.script));
    ProgramRun run = RunProgram("colortest", c.script, RunOptions{{}, "", false});
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.err);  // the first line: the one quoting
  }
}

// Each setting's largest value is a machine that runs; one more is refused.
TEST(HeadlessScript, TheTopValueOfEachSettingIsAccepted) {
  const struct {
    const char* setting;
    int exitCode;
  } cases[] = {{"PC_XMS_KB=262144", 0},     {"PC_XMS_KB=262145", 2},     {"PC_XMS_VERSION=FFFF", 0},
               {"PC_XMS_VERSION=10000", 2}, {"PC_XMS_REVISION=FFFF", 0}, {"PC_XMS_REVISION=10000", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    ProgramRun run =
        RunProgram("colortest", "key a\nkey b\nkey c\nkey d\n", RunOptions{{c.setting}, "", false});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  }
}

TEST(HeadlessScript, AScriptWithCrLfLineEndsRunsAsWithLf) {
  const std::string script = "line krajina.pcx\nkey right\nkey down\nkey esc\n";
  std::string crlf;
  for (char c : script) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ProgramRun lf = RunProgram("pixo", script), dos = RunProgram("pixo", crlf);
  ASSERT_EQ(lf.exitCode, 0) << lf.err;
  EXPECT_EQ(dos.exitCode, 0) << dos.err;
  EXPECT_EQ(dos.out, lf.out);
  ASSERT_EQ(dos.snapshots.size(), lf.snapshots.size());
  for (const auto& [number, snapshot] : lf.snapshots)
    EXPECT_EQ(dos.snapshots[number].pixels, snapshot.pixels);
}

// The last screen is the one graphics mode was left with; a run that never
// had graphics has none.
TEST(HeadlessScript, TheLastScreenIsWrittenOnlyWhenGraphicsIsLeft) {
  ProgramRun shown = RunProgram("colortest", "key a\nkey b\nkey c\nkey d\n", RunOptions{{}, "", false});
  ASSERT_EQ(shown.lastScreen.width, 640);
  EXPECT_EQ(shown.lastScreen.at(639, 0), demos_model::Gradient(4, 639, 0));
  EXPECT_EQ(shown.lastScreen.at(320, 240), demos_model::Gradient(4, 320, 240));
  const struct {
    const char* program;
    const char* setting;
    const char* script;
  } textOnly[] = {{"colortest", "PC_VESA=refuse", ""}, {"pixo", "PC_VESA", "line missing.pcx\nkey x\n"}};
  for (const auto& c : textOnly) {
    SCOPED_TRACE(c.program);
    ProgramRun run = RunProgram(c.program, c.script, RunOptions{{c.setting}, "", false});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.lastScreen.width, 0);
  }
}

// A key that a key test announced stays in the keyboard buffer at exit and
// is said to reach the command line; a key no test looked at is not.
TEST(HeadlessScript, AKeyIsStillWaitingAtExitOnlyWhenAKeyTestAnnouncedIt) {
  const struct {
    const char* script;
    int keyTests;
    bool said;
  } cases[] = {{"key x\n", 1, true},
               {"key x\n", 0, false},
               {"idle 1\nkey x\n", 1, false},
               {"idle 1\nkey x\n", 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.script << c.keyTests);
    std::string error;
    emu::Machine machine{emu::MachineConfig{}};
    emu::HeadlessFrontend frontend(emu::ParseScript(c.script, error), "", "");
    emu::SwitchOn(machine, &frontend);
    for (int i = 0; i < c.keyTests; ++i) frontend.KeyWaiting();
    testing::internal::CaptureStderr();
    frontend.Shutdown();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("pc: a key is still waiting at exit (script line") == 0, c.said) << said;
  }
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
