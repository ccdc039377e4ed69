// ringdemo's radius: the square root of a sum of two squares, truncated,
// in integer arithmetic only (a 386 without a coprocessor runs it).
#pragma once
#include <stdint.h>

int32_t RingRadius(uint64_t a, uint64_t b);
