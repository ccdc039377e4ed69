// The terminal the program was started from: lines in its normal mode, keys
// in raw mode, and the normal mode restored on every way out.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <string>

namespace emu {

class Terminal {
 public:
  Terminal();
  bool interactive() const { return interactive_; }
  // Input has reached its end (a closed pipe, /dev/null, Ctrl+D at a line).
  bool ended() const { return ended_ && input_.empty(); }
  // Raw mode (no echo, no line editing) for key waits; normal for lines.
  void Raw();
  void Normal();
  // Bytes typed so far, waiting at most timeoutMs for the first one.
  std::string ReadAvailable(int timeoutMs);
  // Gives bytes back to be read first (undecoded key bytes before a line).
  void Unread(const std::string& bytes) { input_.insert(0, bytes); }
  // One line with the terminal's own echo and editing; false at end of input.
  bool ReadLine(std::string& line);
  // A run stopped while a line was being typed ends that line on the
  // terminal ("^C" or the letters typed), so what follows starts a line.
  void EndTypedLine();

 private:
  void Fill(int timeoutMs);
  bool interactive_ = false;
  bool ended_ = false;  // the input's end was read
  bool readingLine_ = false;
  std::string input_;  // bytes read and not yet handed out
};

// Puts the terminal's saved normal mode back; async-signal-safe.
void RestoreTerminalModes();

}  // namespace emu
