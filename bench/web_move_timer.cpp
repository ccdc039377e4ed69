// The computer's move at 23 matches in the page's build, timed: the best of
// seven runs in microseconds, printed as "move23_web_us: <n>". A program of
// the page's machine (its main is PcProgramMain), built as velmork is.
#include <chrono>
#include <cstdio>

#include "game/evaluate.h"

int main() {
  double best = 1e30;
  unsigned takes = 0;
  for (int run = 0; run < 7; ++run) {
    auto start = std::chrono::steady_clock::now();
    takes += ChooseComputerMove(23);
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    if (us < best) best = us;
  }
  std::printf("move23_web_us: %.0f\n", best);
  return takes == 7 * 3 ? 0 : 1;  // 23 matches: take 3
}
