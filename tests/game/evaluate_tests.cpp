// The evaluation against the worked tables: leaf and win counts, shares,
// takes and invocation counts, the rule of multiples of four, the stop.
#include <cstring>
#include <map>

#include "game/evaluate.h"
#include "game/evaluate_walk.h"
#include "tests/support/child_process.h"
#include "tests/support/machine_fixture.h"

namespace {

Real6 Whole(uint32_t v) {
  Real6 r = Real6Zero;
  for (uint32_t i = 0; i < v; ++i) r = Real6Add(r, Real6One);
  return r;
}

bool Same(const Real6& a, const Real6& b) { return Real6Compare(a, b) == 0; }

struct Counts {
  int16_t left;
  uint32_t total, wins0, wins1;
};
const Counts CountTable[] = {
    {-2, 1, 0, 1},       {-1, 1, 0, 1},        {0, 1, 1, 0},           {1, 1, 0, 1},      {2, 1, 0, 1},
    {3, 1, 0, 1},        {4, 3, 3, 0},         {5, 5, 2, 3},           {6, 9, 4, 5},      {7, 17, 8, 9},
    {8, 31, 17, 14},     {9, 57, 28, 29},      {10, 105, 52, 53},      {11, 193, 96, 97}, {12, 355, 179, 176},
    {13, 653, 326, 327}, {14, 1201, 600, 601}, {15, 2209, 1104, 1105},
};

TEST(CountOutcomes, GivesTheWorkedTotalsAndWinsForBothTurns) {
  for (const Counts& c : CountTable) {
    for (int16_t turn : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "left " << c.left << " turn " << turn);
      Real6 total = Real6Zero, wins = Real6Zero;
      CountOutcomes(turn, c.left, total, wins);
      EXPECT_TRUE(Same(total, Whole(c.total)));
      EXPECT_TRUE(Same(wins, Whole(turn == 0 ? c.wins0 : c.wins1)));
    }
  }
}

// What the counts held on entry: added to at an inner position, replaced
// at a leaf.
TEST(CountOutcomes, AddsToTheEntryCountsAboveTheLeavesAndReplacesThemAtOne) {
  Real6 total = Whole(5), wins = Whole(2);
  CountOutcomes(0, 4, total, wins);
  EXPECT_TRUE(Same(total, Whole(5 + 3)));
  EXPECT_TRUE(Same(wins, Whole(2 + 3)));
  total = Whole(5), wins = Whole(2);
  CountOutcomes(0, 3, total, wins);
  EXPECT_TRUE(Same(total, Real6One));
  EXPECT_TRUE(Same(wins, Real6Zero));
}

struct Choice {
  int16_t count;
  uint32_t w3, t3, w2, t2, w1, t1;
  uint8_t take;
  uint32_t calls;
};
const Choice ChoiceTable[] = {
    {1, 0, 1, 0, 1, 1, 1, 1, 3},
    {2, 0, 1, 1, 1, 0, 1, 2, 3},
    {3, 1, 1, 0, 1, 0, 1, 3, 3},
    {4, 0, 1, 0, 1, 0, 1, 1, 3},
    {5, 0, 1, 0, 1, 3, 3, 1, 6},
    {6, 0, 1, 3, 3, 2, 5, 2, 12},
    {7, 3, 3, 2, 5, 4, 9, 3, 24},
    {8, 2, 5, 4, 9, 8, 17, 1, 45},
    {9, 4, 9, 8, 17, 17, 31, 1, 84},
    {10, 8, 17, 17, 31, 28, 57, 2, 156},
    {11, 17, 31, 28, 57, 52, 105, 3, 288},
    {12, 28, 57, 52, 105, 96, 193, 1, 531},
    {13, 52, 105, 96, 193, 179, 355, 1, 978},
    {14, 96, 193, 179, 355, 326, 653, 2, 1800},
    {15, 179, 355, 326, 653, 600, 1201, 3, 3312},
    {16, 326, 653, 600, 1201, 1104, 2209, 1, 6093},
};

TEST(ChooseComputerMove, FollowsTheWorkedSharesTakesAndCalls) {
  for (const Choice& c : ChoiceTable) {
    SCOPED_TRACE(c.count);
    const uint32_t wins[4] = {0, c.w1, c.w2, c.w3}, totals[4] = {0, c.t1, c.t2, c.t3};
    for (int16_t take = 1; take <= 3; ++take) {
      Real6 total = Real6Zero, w = Real6Zero;
      CountOutcomes(0, static_cast<int16_t>(c.count - take), total, w);
      EXPECT_TRUE(Same(Ratio(w, total), Real6Divide(Whole(wins[take]), Whole(totals[take])))) << take;
    }
    EXPECT_EQ(ChooseComputerMove(c.count), c.take);
    Real6 share[4];
    EXPECT_EQ(CountedComputerShares(c.count, share), c.calls);
  }
}

// The walk's counts by the same Real6 additions in the same order, each
// position computed once: bit for bit what the full walk gives, at a cost
// that reaches 53 matches (the full walk there would take ~10^13 calls).
struct Outcome {
  Real6 total, wins;
};
Outcome Remembered(int16_t turn, int16_t left, std::map<std::pair<int, int>, Outcome>& memo) {
  if (left < 4) {
    Real6 one = Real6One, zero = Real6Zero;
    bool win = turn == 0 ? left == 0 : left != 0;
    return {one, win ? one : zero};
  }
  auto key = std::make_pair(turn, left);
  if (auto it = memo.find(key); it != memo.end()) return it->second;
  Outcome sum{Real6Zero, Real6Zero};
  for (int16_t take = 3; take >= 1; --take) {
    Outcome sub = Remembered(static_cast<int16_t>(1 - turn), static_cast<int16_t>(left - take), memo);
    sum.total = Real6Add(sum.total, sub.total);
    sum.wins = Real6Add(sum.wins, sub.wins);
  }
  return memo[key] = sum;
}

uint8_t RememberedChoice(int16_t count, std::map<std::pair<int, int>, Outcome>& memo) {
  Real6 share[4];
  for (int16_t take = 1; take <= 3; ++take) {
    Outcome o = Remembered(0, static_cast<int16_t>(count - take), memo);
    share[take] = Ratio(o.wins, o.total);
  }
  return TakeForShares(share[3], share[2], share[1]);
}

TEST(ChooseComputerMove, LeavesAMultipleOfFourForEveryCountUpTo53) {
  std::map<std::pair<int, int>, Outcome> memo;
  for (int16_t count = 1; count <= 53; ++count) {
    uint8_t expected = count % 4 == 0 ? 1 : static_cast<uint8_t>(count % 4);
    EXPECT_EQ(RememberedChoice(count, memo), expected) << count;
    if (count <= 20) {
      EXPECT_EQ(ChooseComputerMove(count), expected) << count;
    }
  }
  // The sums are inexact beyond 2^40 leaves (left 48 on): the rule holds there too.
  Outcome big = Remembered(0, 52, memo);
  EXPECT_GT(big.total.bytes[0], 129 + 40);
}

TEST(ChooseComputerMove, TheRememberedCountsAreTheWalksBitForBit) {
  std::map<std::pair<int, int>, Outcome> memo;
  for (int16_t left = -2; left <= 22; ++left)
    for (int16_t turn : {0, 1}) {
      Real6 total = Real6Zero, wins = Real6Zero;
      CountOutcomes(turn, left, total, wins);
      Outcome o = Remembered(turn, left, memo);
      ASSERT_EQ(std::memcmp(&o.total, &total, 6), 0) << left;
      ASSERT_EQ(std::memcmp(&o.wins, &wins, 6), 0) << left;
    }
}

// The walk of the game adds its counts as whole numbers: its shares at
// every pile in play are the Real6 walk's, bit for bit.
TEST(ChooseComputerMove, SharesAtEveryPileUpTo24AreTheReferenceWalksBitForBit) {
  std::map<std::pair<int, int>, Outcome> memo;
  for (int16_t count = 1; count <= 24; ++count) {
    Real6 share[4];
    ComputerShares(count, share);
    for (int16_t take = 1; take <= 3; ++take) {
      Outcome o = Remembered(0, static_cast<int16_t>(count - take), memo);
      Real6 expected = Ratio(o.wins, o.total);
      ASSERT_EQ(std::memcmp(&share[take], &expected, 6), 0) << count << " take " << take;
    }
    EXPECT_EQ(ChooseComputerMove(count), TakeForShares(share[3], share[2], share[1])) << count;
  }
}

TEST(ChooseComputerMove, At24MatchesCosts798237Calls) {
  Real6 share[4];
  EXPECT_EQ(CountedComputerShares(24, share), 798237u);
  EXPECT_EQ(ChooseComputerMove(24), 1);
}

// The walk the game takes counts nothing; the one that counts must give
// the same shares, or its counts would not be the game's cost.
TEST(ChooseComputerMove, TheCountingWalksSharesAreTheGamesBitForBitAtEveryPileUpTo24) {
  for (int16_t count = 1; count <= 24; ++count) {
    Real6 shipped[4], counted[4];
    ComputerShares(count, shipped);
    uint32_t calls = CountedComputerShares(count, counted);
    for (int16_t take = 1; take <= 3; ++take)
      ASSERT_EQ(std::memcmp(&shipped[take], &counted[take], 6), 0) << count << " take " << take;
    // 1 for a leaf, else 1 and the calls of its three children; the
    // choice is the calls of its three top positions.
    uint32_t below[64] = {};
    auto callsAt = [&below](int left) { return left < 4 ? 1u : below[left]; };
    for (int left = 4; left < count; ++left)
      below[left] = 1 + callsAt(left - 1) + callsAt(left - 2) + callsAt(left - 3);
    EXPECT_EQ(calls, callsAt(count - 1) + callsAt(count - 2) + callsAt(count - 3)) << count;
  }
}

// The leaves below left 38 are 2,698,569,577, below 39 4,963,443,281:
// whole 32-bit counts serve up to 38 and Real6 sums take over at 39.
TEST(ChooseComputerMove, WholeCountsServeWhileTheLeavesStayBelowTwoToThe32) {
  EXPECT_TRUE(LeavesFitWholeCounts(3));
  EXPECT_TRUE(LeavesFitWholeCounts(15));
  EXPECT_TRUE(LeavesFitWholeCounts(38));
  EXPECT_FALSE(LeavesFitWholeCounts(39));
  EXPECT_FALSE(LeavesFitWholeCounts(40));
  EXPECT_FALSE(LeavesFitWholeCounts(53));
}

TEST(ChooseComputerMove, EveryTieForTheLargestShareGivesOne) {
  Real6 half = Real6Divide(Real6One, Whole(2)), third = Real6Divide(Real6One, Whole(3));
  EXPECT_EQ(TakeForShares(half, half, Real6Zero), 1);
  EXPECT_EQ(TakeForShares(half, Real6Zero, half), 1);
  EXPECT_EQ(TakeForShares(third, half, half), 1);
  EXPECT_EQ(TakeForShares(half, third, Real6Zero), 3);
  EXPECT_EQ(TakeForShares(third, half, Real6Zero), 2);
}

class EvaluationStop : public PcTest {};

TEST_F(EvaluationStop, AnInvalidTurnAtALeafWritesTheErrorAndEndsWithZero) {
  ChildResult r = RunInChild([this] {
    front().echoToStdout = true;
    Real6 total = Real6Zero, wins = Real6Zero;
    CountOutcomes(2, 3, total, wins);
  });
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "error na 29r");
}

TEST_F(EvaluationStop, AnInvalidTurnAboveTheLeavesIsNeverSeenByThem) {
  Real6 total = Real6Zero, wins = Real6Zero;
  CountOutcomes(2, 4, total, wins);
  EXPECT_TRUE(Same(total, Whole(3)));
  EXPECT_TRUE(Same(wins, Real6Zero));
}

}  // namespace
