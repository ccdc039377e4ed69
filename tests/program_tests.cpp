// colortest run headless: the four pictures against the channel levels of
// each gradient, and its failure line after each refused start-up. This
// also checks the script and snapshot contract end to end.
#include <gtest/gtest.h>

#include "tests/program_runner.h"

namespace {

// Channel levels (0..31, 0..63, 0..31) of picture p at (x, y).
uint16_t Gradient(int picture, uint32_t x, uint32_t y) {
  uint32_t red = x / 20, green = 0, blue = y / 16;
  switch (picture) {
    case 1: green = (x * y) / 4800; break;
    case 2: break;
    case 3: red = 0, green = x / 10; break;
    case 4: green = y / 8, blue = 0; break;
  }
  return static_cast<uint16_t>((red << 11) | (green << 5) | blue);
}

TEST(ColortestProgram, FourKeysGiveFourGradientsPixelForPixel) {
  ProgramRun run = RunProgram("colortest", "key a\nkey b\nkey c\nkey d\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(run.snapshots.size(), 4u);
  const uint16_t corners[4][5] = {{0x0000, 0xF800, 0x001D, 0xFFFD, 0x820F},
                                  {0x0000, 0xF800, 0x001D, 0xF81D, 0x800F},
                                  {0x0000, 0x07E0, 0x001D, 0x07FD, 0x040F},
                                  {0x0000, 0xF800, 0x0760, 0xFF60, 0x83C0}};
  for (int p = 1; p <= 4; ++p) {
    SCOPED_TRACE(p);
    const Snapshot& s = run.snapshots[p];
    ASSERT_EQ(s.width, 640);
    ASSERT_EQ(s.height, 480);
    const int xs[5] = {0, 639, 0, 639, 320}, ys[5] = {0, 0, 479, 479, 240};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.at(xs[i], ys[i]), corners[p - 1][i]) << i;
    for (uint32_t y = 0; y < 480; ++y)
      for (uint32_t x = 0; x < 640; ++x) ASSERT_EQ(s.at(x, y), Gradient(p, x, y)) << x << "," << y;
  }
  std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[7], "mam naalokovanou XMS!");
}

TEST(ColortestProgram, AnExtendedKeyCountsAsTwoPresses) {
  ProgramRun run = RunProgram("colortest", "key up\nkey left\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.snapshots.size(), 2u);  // only the first code of each saves
}

TEST(ColortestProgram, RefusedStartUpsWriteTheFailureLineWithoutWaiting) {
  for (const char* setting : {"PC_XMS=off", "PC_XMS_KB=600", "PC_VESA=off", "PC_VESA=refuse"}) {
    SCOPED_TRACE(setting);
    ProgramRun run = RunProgram("colortest", "", RunOptions{{setting}, "", true});
    EXPECT_EQ(run.exitCode, 0) << run.err;  // an empty script: any key wait would end with 3
    EXPECT_EQ(run.err, "");
    ASSERT_FALSE(Lines(run.out).empty());
    EXPECT_EQ(Lines(run.out).back(), "doslo k chybe pri inicializaci grafiky...");
  }
}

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
