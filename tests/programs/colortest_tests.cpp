// colortest run headless: the four pictures against the channel levels of
// each gradient, and its failure line after each refused start-up. This
// also checks the script and snapshot contract end to end.
#include <gtest/gtest.h>

#include "tests/support/demos_model.h"
#include "tests/support/program_runner.h"

namespace {

using demos_model::Gradient;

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
  for (const char* setting : {"PC_XMS=off", "PC_XMS_KB=600", "PC_VESA=off", "PC_VESA=refuse",
                              "PC_VESA_READ_ONLY=on", "PC_VESA_LINE_BYTES=2048"}) {
    SCOPED_TRACE(setting);
    ProgramRun run = RunProgram("colortest", "", RunOptions{{setting}, "", true});
    EXPECT_EQ(run.exitCode, 0) << run.err;  // an empty script: any key wait would end with 3
    EXPECT_EQ(run.err, "");
    ASSERT_FALSE(Lines(run.out).empty());
    EXPECT_EQ(Lines(run.out).back(), "doslo k chybe pri inicializaci grafiky...");
  }
}

}  // namespace
