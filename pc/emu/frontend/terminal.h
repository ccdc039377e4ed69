// The terminal the program was started from: lines in its normal mode, keys
// in raw mode, and the normal mode restored on every way out.
#pragma once
#include <string>

namespace emu {

class Terminal {
 public:
  Terminal();
  bool interactive() const { return interactive_; }
  // Raw mode (no echo, no line editing) for key waits; normal for lines.
  void Raw();
  void Normal();
  // Bytes typed so far, waiting at most timeoutMs for the first one.
  std::string ReadAvailable(int timeoutMs);
  // One line with the terminal's own echo and editing; false at end of input.
  bool ReadLine(std::string& line);

 private:
  bool interactive_ = false;
  bool raw_ = false;
  bool ended_ = false;  // input reached its end: nothing more to read
};

}  // namespace emu
