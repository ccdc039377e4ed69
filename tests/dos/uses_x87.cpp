// A program that computes in floating point, so the compiler emits x87
// instructions: its DOS build must fail, as a 386 without a coprocessor
// could not run it.
volatile double side = 2;

int main() { return static_cast<int>(__builtin_sqrt(side * side)); }
