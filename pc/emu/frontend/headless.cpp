// Headless runs: each input request of the program takes the next script
// event; a request that the next event does not fit stops with status 3.
#include "pc/emu/frontend/headless.h"

#include <cstdio>

#include "pc/emu/frontend/snapshot.h"
#include "pc/emu/machine/power.h"

namespace emu {

HeadlessFrontend::HeadlessFrontend(std::vector<ScriptEvent> events, std::string snapshotDir)
    : events_(std::move(events)), met_(events_.size(), false), snapshotDir_(std::move(snapshotDir)) {}

void HeadlessFrontend::ConsoleWrite(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

// A key that a key test announced stays in the keyboard buffer: after the
// program, DOS reads it as typed at the command line.
void HeadlessFrontend::Shutdown() {
  std::fflush(stdout);
  if (next_ < events_.size() && met_[next_] && events_[next_].kind != ScriptEvent::Kind::Line)
    std::fprintf(stderr, "pc: a key is still waiting at exit (script line %d): it reaches the command line\n",
                 events_[next_].sourceLine);
}

void HeadlessFrontend::DeliverLeadingMouse() {
  while (next_ < events_.size() && events_[next_].kind == ScriptEvent::Kind::Mouse) {
    input().QueueMovement(events_[next_].x, events_[next_].y);
    ++next_;
    input().DeliverMovements();
  }
}

void HeadlessFrontend::Misfit(const char* asked) {
  std::fflush(stdout);
  if (next_ >= events_.size())
    std::fprintf(stderr, "pc: script: the program asks for %s after the script has ended\n", asked);
  else
    std::fprintf(stderr, "pc: script: the program asks for %s, but script line %d is: %s\n", asked,
                 events_[next_].sourceLine, events_[next_].source.c_str());
  PowerOff(3);
}

// First meeting of a key or line event: the snapshot of that moment.
void HeadlessFrontend::Meet(ScriptEvent& e) {
  size_t index = static_cast<size_t>(&e - events_.data());
  if (met_[index]) return;
  met_[index] = true;
  if (snapshotDir_.empty() || video().Mode() != VideoView::HighColorMode) return;
  char name[16];
  std::snprintf(name, sizeof name, "/%04u.png", e.number);
  if (!WritePng(snapshotDir_ + name, ScreenPixels(video()), 640, 480)) {
    std::fprintf(stderr, "pc: cannot write snapshot %s%s\n", snapshotDir_.c_str(), name);
    PowerOff(4);
  }
}

Frontend::Key HeadlessFrontend::WaitKey() {
  DeliverLeadingMouse();
  if (next_ >= events_.size()) Misfit("a key");
  ScriptEvent& e = events_[next_];
  if (e.kind != ScriptEvent::Kind::Key && e.kind != ScriptEvent::Kind::Ext) Misfit("a key");
  Meet(e);
  ++next_;
  return Key{e.kind == ScriptEvent::Kind::Ext ? uint8_t{0} : e.ascii, e.scan};
}

bool HeadlessFrontend::KeyWaiting() {
  for (;;) {
    DeliverLeadingMouse();
    if (next_ >= events_.size()) Misfit("a key test");
    ScriptEvent& e = events_[next_];
    if (e.kind == ScriptEvent::Kind::Idle) {
      if (e.count == 0) {
        ++next_;
        continue;
      }
      if (--e.count == 0) ++next_;
      return false;
    }
    if (e.kind != ScriptEvent::Kind::Key && e.kind != ScriptEvent::Kind::Ext) Misfit("a key test");
    Meet(e);
    return true;
  }
}

std::string HeadlessFrontend::ReadLine() {
  DeliverLeadingMouse();
  if (next_ >= events_.size() || events_[next_].kind != ScriptEvent::Kind::Line) Misfit("a line");
  ScriptEvent& e = events_[next_];
  Meet(e);
  ++next_;
  ConsoleWrite(e.text + "\n");  // the console shows what was typed
  return e.text;
}

}  // namespace emu
