// The evaluation in the game's own arithmetic, Real6. The walk adds whole
// counts: below 2^40 each one is exact in Real6, so adding them as 32-bit
// integers and packing them where they leave the walk gives the same Real6
// values, bit for bit, as adding them in Real6.
#include "game/evaluate.h"

#include "game/evaluate_walk.h"
#include "pc/runtime.h"

void EvaluationFailed() {
  Write("error na 29r");
  Halt(0);
}

namespace {
// Real6 itself, its sums made by one out-of-line copy of the addition: the
// walk of the reference and of piles too large for whole counts, which
// play never reaches, so it is kept small rather than fast.
__attribute__((noinline)) Real6 Real6Sum(const Real6& a, const Real6& b) { return Real6Add(a, b); }
struct Real6Sums : Real6Arithmetic {
  static Counts Add(const Counts& a, const Counts& b) {
    return {Real6Sum(a.total, b.total), Real6Sum(a.wins, b.wins)};
  }
};

// Counts in 32 bits, both in one 64-bit word: the total in the low half,
// the wins in the high. Neither reaches 2^32, so one addition adds both
// without a carry between them, and a position hands back one word. Their
// shares in Real6.
struct WholeCounts {
  typedef uint64_t Counts;
  typedef Real6 Share;
  static constexpr bool LeavesInPlace = true;
  static constexpr bool ChildrenInPlace = true;
  static Counts NoCounts() { return 0; }
  static Counts LeafCounts(bool win) { return 1 | static_cast<uint64_t>(win) << 32; }
  static Counts Add(Counts a, Counts b) { return a + b; }
  static Share ShareOf(Counts c) {
    return Real6Divide(Real6FromWhole(static_cast<uint32_t>(c >> 32)),
                       Real6FromWhole(static_cast<uint32_t>(c)));
  }
  static bool Greater(const Share& a, const Share& b) { return Real6Compare(a, b) > 0; }
  static void Invoked() {}
};

template <class Arithmetic>
using Uncounted = Arithmetic;

// The shares in whole counts where they fit, else in Real6 sums; Walk is
// Uncounted for the game, or Counted.
template <template <class> class Walk>
void SharesFor(int16_t count, Real6 share[4]) {
  if (LeavesFitWholeCounts(static_cast<int16_t>(count - 1)))
    SharesWith<Walk<WholeCounts>>(count, share);
  else
    SharesWith<Walk<Real6Sums>>(count, share);
}
}  // namespace

// Every count in a position's tree is at most its leaves (from left 39 on
// they do not fit 32 bits).
bool LeavesFitWholeCounts(int16_t left) {
  uint64_t third = 1, second = 1, first = 1;  // leaves at left - 3, - 2, - 1
  for (int16_t n = 4; n <= left; ++n) {
    uint64_t leaves = first + second + third;
    if (leaves >> 32) return false;
    third = second;
    second = first;
    first = leaves;
  }
  return true;
}

void CountOutcomes(int16_t turn, int16_t left, Real6& total, Real6& wins) {
  Real6Counts counts = CountOutcomesWith<Real6Sums>(turn, left, {total, wins});
  total = counts.total;
  wins = counts.wins;
}

Real6 Ratio(const Real6& x, const Real6& y) { return Real6Divide(x, y); }

void ComputerShares(int16_t count, Real6 share[4]) { SharesFor<Uncounted>(count, share); }

uint32_t CountedComputerShares(int16_t count, Real6 share[4]) {
  Counted<WholeCounts>::Calls = 0;
  Counted<Real6Sums>::Calls = 0;
  SharesFor<Counted>(count, share);
  return Counted<WholeCounts>::Calls + Counted<Real6Sums>::Calls;
}

uint8_t ChooseComputerMove(int16_t count) {
  Real6 share[4];
  ComputerShares(count, share);
  return TakeForShares(share[3], share[2], share[1]);
}

uint8_t TakeForShares(const Real6& s3, const Real6& s2, const Real6& s1) {
  return TakeForSharesWith<Real6Arithmetic>(s3, s2, s1);
}
