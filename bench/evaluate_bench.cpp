// The computer's move at 24 matches as the game makes it, Real6 shares bit
// for bit, against the same walk in IEEE double.
#include "bench/ratios.h"
#include "game/evaluate.h"
#include "game/evaluate_walk.h"

namespace {
// The walk's limit: the same template walk, compiled here with the same
// flags, counting in the machine's own floating type, both counts in one
// vector register, which adds them in one instruction and travels as one
// value; a walk of the whole tree can do no less.
struct DoubleArithmetic {
  typedef double Counts __attribute__((vector_size(16)));  // the total, then the wins
  typedef double Share;
  static constexpr bool LeavesInPlace = true;
  static constexpr bool ChildrenInPlace = true;  // the faster here: 0.51 ms at 24, 0.68 without
  static Counts NoCounts() { return Counts{0.0, 0.0}; }
  static Counts LeafCounts(bool win) { return Counts{1.0, win ? 1.0 : 0.0}; }
  static Counts Add(Counts a, Counts b) { return a + b; }
  static Share ShareOf(Counts c) { return c[1] / c[0]; }
  static bool Greater(Share a, Share b) { return a > b; }
  static void Invoked() {}  // counts nothing, as the game's walk
};

void Real6Walk(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ChooseComputerMove(24));
}

void DoubleWalk(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ChooseComputerMoveWith<DoubleArithmetic>(24));
}

// The move at 23 matches on its own, for the page's to be held against
// (bench/web_bench.js).
void Move23(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ChooseComputerMove(23));
}

const bool registered = [] {
  RegisterRatio("evaluate_real6_vs_double", Real6Walk, DoubleWalk);
  RegisterTiming("move23_native", Move23);
  RegisterFigure("evaluate_24_calls", [] {
    Real6 share[4];
    return std::to_string(CountedComputerShares(24, share));
  });
  return true;
}();
}  // namespace
