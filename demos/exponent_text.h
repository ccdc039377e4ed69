// A whole number in the exponent form of a 17-character field with ten
// decimals, as " 3.0000000000E+00": exact, with integer arithmetic only.
#pragma once
#include <stdint.h>

#include "pc/shortstr.h"

ShortString ExponentText(int32_t value);
