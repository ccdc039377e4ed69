// The computer's move: the game-tree walk of the evaluation, written once
// for any arithmetic (whole counts packed into Real6 in the game, Real6
// itself, and IEEE double beside them in the benchmark). Arithmetic gives
// Number (a count), Share (a count's quotient), Zero, One, Sentinel, Add,
// Equal, Divide (two counts' Share), Greater (of two Shares) and
// LeavesInPlace (whether a position counts its leaf children itself).
#pragma once
#include <stdint.h>

// Invocations of the walk since the last reset; the evaluation's cost.
extern uint32_t EvaluationCalls;
// The stop for a leaf with no valid side to move: "error na 29r", exit 0.
[[noreturn]] void EvaluationFailed();

// A leaf's counts.
template <class Arithmetic>
__attribute__((always_inline)) inline void CountLeaf(int16_t turn, int16_t left,
                                                     typename Arithmetic::Number& total,
                                                     typename Arithmetic::Number& wins) {
  ++EvaluationCalls;
  total = Arithmetic::One();
  wins = Arithmetic::Sentinel();
  if (turn == 0) wins = left == 0 ? Arithmetic::One() : Arithmetic::Zero();
  if (turn == 1) wins = left == 0 ? Arithmetic::Zero() : Arithmetic::One();
  if (Arithmetic::Equal(wins, Arithmetic::Sentinel())) EvaluationFailed();
}

// Two of every three invocations are leaves; with LeavesInPlace a position
// counts its leaf children without a call, which costs more than their work
// where the compiler does not inline the recursion itself (WebAssembly).
template <class Arithmetic>
void CountOutcomesWith(int16_t turn, int16_t left, typename Arithmetic::Number& total,
                       typename Arithmetic::Number& wins) {
  typedef typename Arithmetic::Number Number;
  if (left < 4) return CountLeaf<Arithmetic>(turn, left, total, wins);
  ++EvaluationCalls;
  turn = turn == 0 ? 1 : 0;
  for (int16_t take = 3; take >= 1; --take) {
    Number subTotal = Arithmetic::Zero(), subWins = Arithmetic::Zero();
    int16_t below = static_cast<int16_t>(left - take);
    if (Arithmetic::LeavesInPlace && below < 4)
      CountLeaf<Arithmetic>(turn, below, subTotal, subWins);
    else
      CountOutcomesWith<Arithmetic>(turn, below, subTotal, subWins);
    total = Arithmetic::Add(total, subTotal);
    wins = Arithmetic::Add(wins, subWins);
  }
}

// The take whose share is strictly the largest; every tie for it gives 1.
template <class Arithmetic>
uint8_t TakeForSharesWith(const typename Arithmetic::Share& s3, const typename Arithmetic::Share& s2,
                          const typename Arithmetic::Share& s1) {
  if (Arithmetic::Greater(s3, s2) && Arithmetic::Greater(s3, s1)) return 3;
  if (Arithmetic::Greater(s2, s3) && Arithmetic::Greater(s2, s1)) return 2;
  return 1;
}

// The computer's share of wins after each take k (3, 2, 1), in share[k].
template <class Arithmetic>
void SharesWith(int16_t count, typename Arithmetic::Share share[4]) {
  typedef typename Arithmetic::Number Number;
  for (int16_t take = 3; take >= 1; --take) {
    Number total = Arithmetic::Zero(), wins = Arithmetic::Zero();
    CountOutcomesWith<Arithmetic>(0, static_cast<int16_t>(count - take), total, wins);
    share[take] = Arithmetic::Divide(wins, total);  // the Ratio of wins and total
  }
}

template <class Arithmetic>
uint8_t ChooseComputerMoveWith(int16_t count) {
  typename Arithmetic::Share share[4];
  SharesWith<Arithmetic>(count, share);
  return TakeForSharesWith<Arithmetic>(share[3], share[2], share[1]);
}
