// The evaluation in the game's own arithmetic, Real6.
#include "game/evaluate.h"

#include "game/evaluate_walk.h"
#include "pc/dos.h"

uint32_t EvaluationCalls;

void EvaluationFailed() {
  Write("error na 29r");
  Halt(0);
}

void CountOutcomes(int16_t turn, int16_t left, Real6& total, Real6& wins) {
  CountOutcomesWith<Real6Arithmetic>(turn, left, total, wins);
}

Real6 Ratio(const Real6& x, const Real6& y) { return Real6Divide(x, y); }

uint8_t ChooseComputerMove(int16_t count) { return ChooseComputerMoveWith<Real6Arithmetic>(count); }

uint8_t TakeForShares(const Real6& s3, const Real6& s2, const Real6& s1) {
  return TakeForSharesWith<Real6Arithmetic>(s3, s2, s1);
}
