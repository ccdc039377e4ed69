// The computer's move at 23 matches in the page's build, timed: the best of
// seven runs of thirty moves (a browser's clock counts in steps of 0.1 ms,
// a hundredth of a run, as a move takes about 0.3 ms), in microseconds a
// move, printed as "move23_web_us: <n>"; after 600 moves untimed (0.2 s),
// as a game has made many moves by 23 matches and the browser has compiled
// the walk in full by then, also on a busy machine. A program of the page's
// machine (its main is PcProgramMain), built as velmork is.
#include <chrono>
#include <cstdio>

#include "game/evaluate.h"

int main() {
  double best = 1e30;
  unsigned takes = 0;
  const int moves = 30;
  for (int i = 0; i < 20 * moves; ++i) takes += ChooseComputerMove(23);
  for (int run = 0; run < 7; ++run) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < moves; ++i) takes += ChooseComputerMove(23);
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    if (us / moves < best) best = us / moves;
  }
  std::printf("move23_web_us: %.0f\n", best);
  return takes == 27 * moves * 3 ? 0 : 1;  // 23 matches: take 3
}
