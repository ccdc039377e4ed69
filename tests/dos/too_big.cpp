// A program whose data leave no room for the stack in its 64 KB segment:
// its link must fail with the linker script's message.
#include <stdint.h>

uint8_t table[60000];

int main() { return table[static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&table) >> 3)]; }
