// The same scripted runs on the host's emulated PC and on DOS in DOSBox,
// whose XMS, VESA and mouse drivers nobody here wrote: console transcripts
// equal but for the lines with the driver's own values, exit codes equal,
// every snapshot equal pixel for pixel. Skipped without DOSBox.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "tests/support/program_runner.h"
#include "tests/support/screen_compare.h"

namespace {

std::vector<std::string> WithoutDriverValues(const std::string& transcript) {
  static const std::regex driverLine(
      "^(verze ovladace XMS|je dostupna HMA|velikost XMS|maximalni celikost bloku|maimalni celikost bloku): .*");
  std::vector<std::string> kept;
  for (const std::string& line : Lines(transcript))
    if (!std::regex_match(line, driverLine)) kept.push_back(line);
  return kept;
}

struct Scenario {
  const char* program;
  const char* script;
  const char* setting;  // "" for the default machine
};

class OnDos : public testing::TestWithParam<Scenario> {};

TEST_P(OnDos, RunsAsOnTheHost) {
  if (std::system("command -v dosbox >/dev/null 2>&1") != 0) GTEST_SKIP() << "dosbox is not installed";
  const Scenario& s = GetParam();
  RunOptions host, dos;
  if (*s.setting) host.env.push_back(s.setting), dos.env.push_back(s.setting);
  dos.dos = true;
  ProgramRun onHost = RunProgram(s.program, s.script, host);
  ProgramRun onDos = RunProgram(s.program, s.script, dos);
  EXPECT_EQ(onDos.exitCode, onHost.exitCode) << onDos.err;
  EXPECT_EQ(onDos.err, onHost.err);  // no block left behind on DOS either
  EXPECT_EQ(WithoutDriverValues(onDos.out), WithoutDriverValues(onHost.out));
  ASSERT_EQ(onDos.snapshotCount, onHost.snapshotCount);
  for (auto& [number, snap] : onHost.snapshots) {
    EXPECT_TRUE(SameScreen(onDos.snapshots.at(number).pixels, snap.pixels)) << "snapshot " << number;
  }
}

const Scenario Scenarios[] = {
    {"colortest", "key a\nkey b\nkey c\nkey d\n", ""},
    {"colortest", "key up\nkey left\n", ""},
    {"colortest", "", "PC_VESA=off"},
    {"colortest", "", "PC_XMS=off"},
    {"ringdemo", "key x\n", ""},
    {"ringdemo", "idle 2\nkey x\n", ""},
    {"ringdemo", "key x\n", "PC_XMS=off"},
    {"pixo", "line krajina.pcx\nkey x\nkey right\nkey down\nkey down\next 27\n", ""},
    {"pixo", "line missing.pcx\nkey x\n", ""},
    {"velmork", "key x\nkey 3\nkey 3\nkey 3\nkey 3\nkey n\n", ""},
    // 15, 18 and 21 won, the pile at 24, the computer's evaluation at 23 matches
    {"velmork",
     "key x\nkey 3\nkey 3\nkey 3\nkey 3\nkey a\nkey 2\nkey 3\nkey 3\nkey 3\nkey 3\nkey a\nkey 1\nkey 3\n"
     "key 3\nkey 3\nkey 3\nkey 3\nkey a\nkey 1\nkey 2\nkey 3\nkey 1\nkey 1\nkey 1\nkey n\n",
     ""},
    {"velmork", "key x\nkey 4\nkey A\nkey 3\nkey 3\nkey 3\nkey 1\nkey N\nkey n\n", ""},
    {"velmork", "", "PC_XMS=off"},
};
INSTANTIATE_TEST_SUITE_P(Scenarios, OnDos, testing::ValuesIn(Scenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                           std::string name = std::string(info.param.program) + "_" + std::to_string(info.index);
                           return name;
                         });

}  // namespace
