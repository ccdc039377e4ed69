// The computer's move at 24 matches as the game makes it, Real6 shares bit
// for bit, against the same walk in IEEE double.
#include "bench/ratios.h"
#include "game/evaluate.h"
#include "game/evaluate_walk.h"

namespace {
// The walk's limit: the same template walk, compiled here with the same
// flags, counting in the machine's own floating type, which adds in one
// instruction; a walk of the whole tree can do no less.
struct DoubleArithmetic {
  typedef double Number;
  typedef double Share;
  static constexpr bool LeavesInPlace = false;  // the faster here: 1.1 ms at 24, 2.1 in place
  static Number Zero() { return 0.0; }
  static Number One() { return 1.0; }
  static Number Sentinel() { return 255.0; }
  static Number Add(Number a, Number b) { return a + b; }
  static Number Divide(Number a, Number b) { return a / b; }
  static bool Equal(Number a, Number b) { return a == b; }
  static bool Greater(Number a, Number b) { return a > b; }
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
    EvaluationCalls = 0;
    ChooseComputerMove(24);
    return std::to_string(EvaluationCalls);
  });
  return true;
}();
}  // namespace
