// The headless script: one input event a line (keys, extended keys, typed
// lines, mouse movements, idle key tests), parsed into a list.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <string>
#include <vector>

namespace emu {

struct ScriptEvent {
  enum class Kind { Key, Ext, Line, Mouse, Idle } kind = Kind::Key;
  uint8_t ascii = 0;     // Key: the character code
  uint8_t scan = 0;      // Ext: the second code
  std::string text;      // Line: the typed text
  int32_t x = 0, y = 0;  // Mouse
  uint32_t count = 0;    // Idle: key tests left to answer "no key"
  uint32_t number = 0;   // Key, Ext, Line: position among them, from 1
  int sourceLine = 0;
  std::string source;  // the line as written, for messages
};

// Parses a script; on a malformed line sets error to a readable message.
std::vector<ScriptEvent> ParseScript(const std::string& text, std::string& error);
// Reads and parses the script file at path; a file that cannot be read, is
// not a regular file (a folder, FIFO or device) or is over 4 MB, or a
// malformed line sets error to the message.
std::vector<ScriptEvent> ReadScript(const std::string& path, std::string& error);

}  // namespace emu
