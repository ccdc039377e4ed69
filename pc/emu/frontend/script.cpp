// Parser of the headless script (docs/headless.md).
#include "pc/emu/frontend/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "pc/emu/frontend/dos_keys.h"
#include "pc/emu/machine/shown_bytes.h"
#include "pc/shared/script_rules.h"

namespace emu {
namespace {
// Room for some 300,000 events: the soak run's 100,000 mouse movements take 1.4 MB.
constexpr size_t MaxScriptBytes = 4 << 20;

struct NamedKey {
  const char* name;
  Frontend::Key code;
};
constexpr NamedKey NamedKeys[] = {
    {"esc", DosKeyCode("Escape")},
    {"enter", DosKeyCode("Enter")},
    {"space", {' ', 0}},
    {"tab", DosKeyCode("Tab")},
    {"backspace", DosKeyCode("Backspace")},
    {"up", DosKeyCode("ArrowUp")},
    {"down", DosKeyCode("ArrowDown")},
    {"left", DosKeyCode("ArrowLeft")},
    {"right", DosKeyCode("ArrowRight")},
};

// A decimal number as the settings take one: digits only (a '-' first
// where low is negative), no sign, space or other base.
bool ParseNumber(const std::string& word, long low, long high, long& value) {
  size_t first = low < 0 && !word.empty() && word[0] == '-' ? 1 : 0;
  if (word.size() == first || word.size() > first + 9) return false;
  for (size_t i = first; i < word.size(); ++i)
    if (word[i] < '0' || word[i] > '9') return false;
  char* end = nullptr;
  value = std::strtol(word.c_str(), &end, 10);
  return *end == 0 && value >= low && value <= high;
}
}  // namespace

std::vector<ScriptEvent> ParseScript(const std::string& text, std::string& error) {
  std::vector<ScriptEvent> events;
  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  uint32_t inputNumber = 0;
  while (std::getline(lines, raw)) {
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string command = raw.substr(0, raw.find(' '));
    std::string rest = raw.size() > command.size() ? raw.substr(command.size() + 1) : "";
    if (command != "line") {  // a typed line keeps its '#' and spaces
      std::string::size_type hash = raw.find('#');
      std::string code = hash == std::string::npos ? raw : raw.substr(0, hash);
      std::istringstream words(code);
      command.clear();
      words >> command;
      std::getline(words >> std::ws, rest);
      while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    }
    if (command.empty()) continue;
    ScriptEvent e;
    e.sourceLine = lineNo;
    e.source = raw;
    auto bad = [&](const std::string& why) {
      error = "script line " + std::to_string(lineNo) + ": " + why + ": " + ShownBytes(raw);
      return std::vector<ScriptEvent>{};
    };
    if (command == "key") {
      e.kind = ScriptEvent::Kind::Key;
      bool known = false;
      for (const NamedKey& k : NamedKeys)
        if (rest == k.name) {
          e.ascii = k.code.ascii, e.scan = k.code.scan, known = true;
          if (k.code.ascii == 0) e.kind = ScriptEvent::Kind::Ext;
        }
      if (!known) {
        if (rest.size() != 1 || rest[0] < 33 || rest[0] > 126)
          return bad("a key is one printable character or a key name");
        e.ascii = static_cast<uint8_t>(rest[0]);
      }
    } else if (command == "ext") {
      long code;
      if (!ParseNumber(rest, 0, 255, code)) return bad("ext takes a code 0 to 255");
      e.kind = ScriptEvent::Kind::Ext;
      e.scan = static_cast<uint8_t>(code);
    } else if (command == "line") {
      // Enter ends a typed line, and DOS drops a name's trailing spaces
      if (rest.find('\r') != std::string::npos) return bad("a line holds no CR");
      if (!rest.empty() && rest.back() == ' ') return bad("a line ends in no space");
      e.kind = ScriptEvent::Kind::Line;
      e.text = rest;
    } else if (command == "mouse") {
      std::istringstream xy(rest);
      std::string xs, ys, extra;
      xy >> xs >> ys >> extra;
      long x, y;
      if (!ParseNumber(xs, script::MouseLowest, script::MouseHighest, x) ||
          !ParseNumber(ys, script::MouseLowest, script::MouseHighest, y) || !extra.empty())
        return bad("mouse takes two whole numbers from -32768 to 32767");
      e.kind = ScriptEvent::Kind::Mouse;
      e.x = static_cast<int32_t>(x), e.y = static_cast<int32_t>(y);
    } else if (command == "idle") {
      long n;
      if (!ParseNumber(rest, 0, script::IdleMost, n)) return bad("idle takes a count from 0 to 65535");
      e.kind = ScriptEvent::Kind::Idle;
      e.count = static_cast<uint32_t>(n);
    } else {
      return bad("unknown event");
    }
    if (e.kind == ScriptEvent::Kind::Key || e.kind == ScriptEvent::Kind::Ext ||
        e.kind == ScriptEvent::Kind::Line)
      e.number = ++inputNumber;
    events.push_back(e);
  }
  return events;
}

std::vector<ScriptEvent> ReadScript(const std::string& path, std::string& error) {
  // Opened without waiting (a FIFO has no writer to wait for) and judged by
  // what it is before a byte is read: only a regular file of bounded size.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat about;
  const std::string shown = ShownBytes(path);
  if (fd < 0 || fstat(fd, &about) != 0) {
    error = "cannot read the script " + shown;
  } else if (!S_ISREG(about.st_mode)) {
    error = "the script " + shown + " is not a regular file";
  } else if (static_cast<size_t>(about.st_size) > MaxScriptBytes) {
    error = "the script " + shown + " is larger than 4 MB";
  }
  std::string text;
  char buffer[65536];
  ssize_t n;
  while (error.empty() && (n = read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 || text.size() + static_cast<size_t>(n) > MaxScriptBytes)
      error = n < 0 ? "cannot read the script " + shown : "the script " + shown + " is larger than 4 MB";
    else
      text.append(buffer, static_cast<size_t>(n));
  }
  if (fd >= 0) close(fd);
  if (!error.empty()) return {};
  return ParseScript(text, error);
}

}  // namespace emu
