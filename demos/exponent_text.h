// A real number in the exponent form of a 17-character field with ten
// decimals, as " 3.0000000000E+00": our own formatter, for both builds.
#pragma once
#include "pc/shortstr.h"

ShortString ExponentText(double value);
