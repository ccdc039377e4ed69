// The computer's move: the game-tree walk of the evaluation, written once
// for any arithmetic (whole counts in one word in the game, Real6 itself,
// and IEEE double beside them in the benchmark). Arithmetic gives Counts (a
// position's leaves and computer wins, as one value) and Share (their
// quotient) with NoCounts, LeafCounts (of a leaf the computer wins or not),
// Add (of two Counts: totals to totals, wins to wins), ShareOf (the wins
// over the total), Greater (of two Shares), LeavesInPlace and
// ChildrenInPlace (how much of the tree one call counts, as CountHere),
// and Invoked, called once for each position walked: empty in the game's
// arithmetics, which count nothing, and counting in Counted's.
#pragma once
#include <stdint.h>

// Arithmetic that counts the walk's invocations in Calls, the evaluation's
// cost, for the tests and the benchmark; the game walks uncounted.
template <class Arithmetic>
struct Counted : Arithmetic {
  static inline uint32_t Calls = 0;
  static void Invoked() { ++Calls; }
};

// The stop for a leaf with no valid side to move: "error na 29r", exit 0.
[[noreturn]] void EvaluationFailed();

// A leaf's counts; at a turn of neither side the evaluation stops.
template <class Arithmetic>
__attribute__((always_inline)) inline typename Arithmetic::Counts CountLeaf(int16_t turn, int16_t left) {
  Arithmetic::Invoked();
  if (turn == 0) return Arithmetic::LeafCounts(left == 0);
  if (turn == 1) return Arithmetic::LeafCounts(left != 0);
  EvaluationFailed();
}

template <class Arithmetic>
typename Arithmetic::Counts CountOutcomesWith(int16_t turn, int16_t left, typename Arithmetic::Counts entry);

// A position counted in this call: its counts added to entry, take by take
// (3, 2, 1); a leaf's counts are its own, whatever entry holds. Counts
// travel by value: a count whose address were taken would live in memory,
// which in WebAssembly is a stack of its own kept by hand at every call.
// Two of every three positions are leaves, counted by their parent with
// LeavesInPlace; with Children the children are counted here too, and only
// the grandchildren that are not leaves are calls of their own.
template <class Arithmetic, bool Children>
__attribute__((always_inline)) inline typename Arithmetic::Counts CountHere(
    int16_t turn, int16_t left, typename Arithmetic::Counts entry) {
  if (left < 4) return CountLeaf<Arithmetic>(turn, left);
  Arithmetic::Invoked();
  turn = turn == 0 ? 1 : 0;
  for (int16_t take = 3; take >= 1; --take) {
    int16_t below = static_cast<int16_t>(left - take);
    typename Arithmetic::Counts counts;
    if (Arithmetic::LeavesInPlace && below < 4)
      counts = CountLeaf<Arithmetic>(turn, below);
    else if (Children)
      counts = CountHere<Arithmetic, false>(turn, below, Arithmetic::NoCounts());
    else
      counts = CountOutcomesWith<Arithmetic>(turn, below, Arithmetic::NoCounts());
    entry = Arithmetic::Add(entry, counts);
  }
  return entry;
}

// The counts below a position added to entry, as CountHere.
template <class Arithmetic>
typename Arithmetic::Counts CountOutcomesWith(int16_t turn, int16_t left, typename Arithmetic::Counts entry) {
  return CountHere<Arithmetic, Arithmetic::ChildrenInPlace>(turn, left, entry);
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
  for (int16_t take = 3; take >= 1; --take)
    share[take] = Arithmetic::ShareOf(
        CountOutcomesWith<Arithmetic>(0, static_cast<int16_t>(count - take), Arithmetic::NoCounts()));
}

template <class Arithmetic>
uint8_t ChooseComputerMoveWith(int16_t count) {
  typename Arithmetic::Share share[4];
  SharesWith<Arithmetic>(count, share);
  return TakeForSharesWith<Arithmetic>(share[3], share[2], share[1]);
}
