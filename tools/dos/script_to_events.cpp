// Turns a headless script into the events file of the DOS harness, one
// event a line: "K ascii scan number", "L number text", "M x y", "I count".
// The script is read by the host's own parser, so both PCs accept the same.
#include <cstdio>
#include <string>

#include "pc/emu/frontend/script.h"

namespace {
// The harness's line for one event. The DOS mouse driver takes no negative
// position: a move left of or above the screen goes to its edge.
std::string EventLine(const emu::ScriptEvent& e) {
  using Kind = emu::ScriptEvent::Kind;
  auto number = [](long value) { return std::to_string(value); };
  switch (e.kind) {
    case Kind::Key:
      return "K " + number(e.ascii) + " " + number(e.scan) + " " + number(e.number);
    case Kind::Ext:
      return "K 0 " + number(e.scan) + " " + number(e.number);
    case Kind::Line:
      return "L " + number(e.number) + " " + e.text;
    case Kind::Mouse:
      return "M " + number(e.x < 0 ? 0 : e.x) + " " + number(e.y < 0 ? 0 : e.y);
    case Kind::Idle:
      break;
  }
  return "I " + number(e.count);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: script_to_events <script>\n");
    return 2;
  }
  std::string error;
  std::vector<emu::ScriptEvent> events = emu::ReadScript(argv[1], error);
  if (!error.empty()) {
    std::fprintf(stderr, "pc: %s\n", error.c_str());
    return 2;
  }
  for (const emu::ScriptEvent& e : events) std::printf("%s\n", EventLine(e).c_str());
  return 0;
}
