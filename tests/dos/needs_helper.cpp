// A program that needs a compiler helper (64-bit division) the DOS build
// does not have: its link must fail, naming the helper.
#include <stdint.h>

volatile uint64_t dividend = 1000000000000ull, divisor = 7;

int main() { return static_cast<int>(dividend / divisor); }
