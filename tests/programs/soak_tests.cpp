// Soak runs, bounded in count: long random sessions of the programs, each
// ending normally with no block left allocated and every snapshot valid;
// a sample of the snapshots is checked pixel for pixel against the models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "tests/support/demos_model.h"
#include "tests/support/program_runner.h"
#include "tests/support/screen_compare.h"
#include "tests/support/velmork_model.h"

namespace {

TEST(Soak, RingdemoFollows100000RandomMovements) {
  std::mt19937 rng(20261222);
  std::string script;
  int x = 0, y = 0;
  for (int move = 1; move <= 100000; ++move) {
    x = static_cast<int>(rng() % 700) - 30;  // some beyond the ranges: the driver clamps
    y = static_cast<int>(rng() % 540) - 30;
    script += "mouse " + std::to_string(x) + " " + std::to_string(y) + "\n";
    if (move % 10 == 0) script += "idle 1\n";  // a frame after every ten
  }
  script += "key x\n";
  ProgramRun run = RunProgram("ringdemo", script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(run.snapshotCount, 1u);
  int px = std::clamp(x, 0, 639), py = std::clamp(y, 0, 479);
  int radius =
      static_cast<int>(std::sqrt(static_cast<double>((px - 319) * (px - 319) + (py - 239) * (py - 239))));
  EXPECT_TRUE(SameScreen(run.snapshots[1], demos_model::RingFrame(radius, px, py)));
}

// A script of random arrows for pixo on the mosaic, and the picture's
// offset at each key event from event 3 on (what that snapshot shows).
std::string PixoArrows(int count, std::vector<std::pair<int, int>>& offsets) {
  std::mt19937 rng(1993);
  const char* arrows[4] = {"up", "down", "left", "right"};
  const int dx[4] = {0, 0, -10, 10}, dy[4] = {-10, 10, 0, 0};
  std::string script = "line mozaika.pcx\nkey x\n";  // event 2 meets the first frame
  int left = 0, top = 0;
  for (int key = 0; key < count; ++key) {
    int a = static_cast<int>(rng() % 4);
    script += std::string("key ") + arrows[a] + "\n";
    offsets.push_back({left, top});
    left += dx[a], top += dy[a];
  }
  offsets.push_back({left, top});
  return script + "key esc\n";
}

TEST(Soak, Pixo10000RandomArrowsOverALargePicture) {
  std::vector<std::pair<int, int>> offsets;
  RunOptions options;
  options.snapshots = false;  // 10,000 screens would be gigabytes; the run below checks them
  ProgramRun run = RunProgram("pixo", PixoArrows(10000, offsets), options);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  static const reference::Picture mosaic = reference::LoadPicture(DATA_DIR "/mozaika.pcx");
  auto [left, top] = offsets.back();
  EXPECT_TRUE(SameScreen(run.lastScreen, demos_model::ViewerFrame(mosaic, left, top)));
}

TEST(Soak, Pixo1000RandomArrowsScreenByScreen) {
  static const reference::Picture mosaic = reference::LoadPicture(DATA_DIR "/mozaika.pcx");
  std::vector<std::pair<int, int>> offsets;
  RunOptions options;
  options.decodeEvery = 25;
  ProgramRun run = RunProgram("pixo", PixoArrows(1000, offsets), options);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.snapshotCount, 1002u);
  for (auto& [number, snap] : run.snapshots) {
    if (number < 3) continue;
    auto [l, t] = offsets[static_cast<size_t>(number - 3)];
    EXPECT_TRUE(SameScreen(snap, demos_model::ViewerFrame(mosaic, l, t))) << "snapshot " << number;
  }
}

// A session of random games; the last one answered "n".
velmork_model::Session RandomGames(int games) {
  std::mt19937 rng(15);
  velmork_model::Session s;
  s.Key("x", velmork_model::IntroScreen());
  for (int game = 1; game <= games; ++game) {
    std::string ignored = rng() % 4 == 0 ? std::string(1, "40xA"[rng() % 4]) : "";
    s.Game({}, ignored, game == games ? 'n' : 'a', &rng);
  }
  return s;
}

TEST(Soak, Velmork1000RandomGames) {
  velmork_model::Session s = RandomGames(1000);
  RunOptions options;
  options.snapshots = false;
  ProgramRun run = RunProgram("velmork", s.script, options);
  ASSERT_EQ(run.exitCode, 0) << run.err;  // every key fitted: the games went as the model says
  EXPECT_EQ(run.err, "");
}

TEST(Soak, Velmork100RandomGamesScreenByScreen) {
  velmork_model::Session s = RandomGames(100);
  RunOptions options;
  options.decodeEvery = 13;
  ProgramRun run = RunProgram("velmork", s.script, options);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  velmork_model::ExpectScreens(s, run, 13);
}

}  // namespace
