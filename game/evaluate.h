// The computer's move in Real6: the leaves and computer wins below a
// position, their ratio, and the take with the largest share of wins.
#pragma once
#include <stdint.h>

#include "game/real6.h"

// turn: 0 the player moves next, 1 the computer. total and wins are added
// to at inner positions, so callers set them to 0 first.
void CountOutcomes(int16_t turn, int16_t left, Real6& total, Real6& wins);
Real6 Ratio(const Real6& x, const Real6& y);
// The computer's share of wins after each take k (3, 2, 1) from count
// matches, in share[k]: Ratio of the wins and total that CountOutcomes gives.
void ComputerShares(int16_t count, Real6 share[4]);
// The same shares from the same walk counting its invocations, which it
// returns: the evaluation's cost, for the tests and the benchmark.
uint32_t CountedComputerShares(int16_t count, Real6 share[4]);
// Whether the leaves below a position with left matches number below 2^32,
// so that the walk below it may add its counts in 32 bits.
bool LeavesFitWholeCounts(int16_t left);
uint8_t ChooseComputerMove(int16_t count);
uint8_t TakeForShares(const Real6& s3, const Real6& s2, const Real6& s1);
