// The programs' input: the keyboard and the console, nothing else.
#include "pc/dos/input.h"

namespace input {
void Key(uint8_t& ascii, uint8_t& scan) { keyboard::Key(ascii, scan); }
bool KeyWaiting() { return keyboard::KeyWaiting(); }
void Line(ShortString& line) { keyboard::Line(line); }
void ProgramEnds(uint8_t) {}
}  // namespace input
