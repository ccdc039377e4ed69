// The computer's move at 23 matches in the page's build, timed in runs as
// long as the native side's (bench/main.cpp), on the wall clock where that
// takes CPU time: the fastest of seven runs of at least 0.2 s each, in
// microseconds a move, printed as "move23_web_us: <n>" (or, should a move
// take other than 3, "move23_web_us: wrong take");
// after 600 moves untimed (0.2 s), as a game has made many moves by 23
// matches and the browser has compiled the walk in full by then, also on
// a busy machine. A program of the page's machine (its main is
// PcProgramMain), built as velmork is.
#include <chrono>
#include <cstdio>

#include "game/evaluate.h"

int main() {
  typedef std::chrono::steady_clock Clock;
  const Clock::duration runTime = std::chrono::milliseconds(200);
  bool right = true;  // 23 matches: take 3
  for (int i = 0; i < 600; ++i) right &= ChooseComputerMove(23) == 3;
  double best = 1e30;
  for (int run = 0; run < 7; ++run) {
    Clock::time_point start = Clock::now(), now = start;
    long moves = 0;
    for (; now - start < runTime; now = Clock::now(), ++moves) right &= ChooseComputerMove(23) == 3;
    double us = std::chrono::duration<double, std::micro>(now - start).count() / static_cast<double>(moves);
    if (us < best) best = us;
  }
  if (!right) {
    std::printf("move23_web_us: wrong take\n");
    return 1;
  }
  std::printf("move23_web_us: %.0f\n", best);
  return 0;
}
