// Headless runs: each input request of the program takes the next script
// event; a request that the next event does not fit stops with status 3.
#include "pc/emu/frontend/headless.h"

#include <cstdio>

#include "pc/emu/frontend/snapshot.h"
#include "pc/emu/machine/power.h"
#include "pc/emu/machine/shown_bytes.h"

namespace emu {

HeadlessFrontend::HeadlessFrontend(std::vector<ScriptEvent> events, std::string snapshotDir,
                                   std::string lastScreen)
    : events_(std::move(events)), snapshotDir_(std::move(snapshotDir)), lastScreen_(std::move(lastScreen)) {}

// Written through at once: whatever ends the run, the text so far is out.
void HeadlessFrontend::ConsoleWrite(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

// A key that a key test announced stays in the keyboard buffer: after the
// program, DOS reads it as typed at the command line.
void HeadlessFrontend::Shutdown() {
  std::fflush(stdout);
  if (!failed_ && !AtEnd() && CurrentMet() && Current() == script::Kind::Key)
    std::fprintf(stderr, "pc: a key is still waiting at exit (script line %d): it reaches the command line\n",
                 events_[next_].sourceLine);
}

script::Kind HeadlessFrontend::Current() {
  switch (events_[next_].kind) {
    case ScriptEvent::Kind::Key:
    case ScriptEvent::Kind::Ext:
      return script::Kind::Key;
    case ScriptEvent::Kind::Line:
      return script::Kind::Line;
    case ScriptEvent::Kind::Mouse:
      return script::Kind::Mouse;
    case ScriptEvent::Kind::Idle:
      break;
  }
  return script::Kind::Idle;
}

void HeadlessFrontend::DeliverCurrentMouse() {
  input().QueueMovement(events_[next_].x, events_[next_].y);
  input().DeliverMovements();
}

void HeadlessFrontend::Misfit(const char* asked, bool ended) {
  std::fflush(stdout);
  if (ended)
    std::fprintf(stderr, "pc: script: the program asks for %s after the script has ended\n", asked);
  else
    std::fprintf(stderr, "pc: script: the program asks for %s, but script line %d is: %s\n", asked,
                 events_[next_].sourceLine, ShownBytes(events_[next_].source).c_str());
  PowerOff(3);
}

void HeadlessFrontend::Snapshot() {
  if (snapshotDir_.empty() || video().Mode() != VideoView::HighColorMode) return;
  char name[16];
  std::snprintf(name, sizeof name, "/%04u.png", events_[next_].number);
  Save(snapshotDir_ + name, "snapshot");
}

void HeadlessFrontend::LeavingGraphics() {
  if (!lastScreen_.empty()) Save(lastScreen_, "the last screen");
}

// A run whose files cannot be written is a failed run: its line, and no
// other (the blocks it held and a waiting key are not what went wrong).
void HeadlessFrontend::Save(const std::string& path, const char* what) {
  std::string error = SaveScreenPng(path, video(), NewFile::InUse::ReplaceRegularFile);
  if (error.empty()) return;
  std::fflush(stdout);
  std::fprintf(stderr, "pc: cannot write %s %s: %s\n", what, ShownBytes(path).c_str(), error.c_str());
  failed_ = true;
  PowerOff(4, RunEnd::FrontendFailed);
}

Frontend::Key HeadlessFrontend::WaitKey() {
  ToKey();
  const ScriptEvent& e = events_[next_];
  Take();
  return Key{e.kind == ScriptEvent::Kind::Ext ? uint8_t{0} : e.ascii, e.scan};
}

bool HeadlessFrontend::KeyWaiting() { return KeyTest(); }

std::string HeadlessFrontend::ReadLine() {
  ToLine();
  std::string text = events_[next_].text;
  Take();
  ConsoleWrite(text + "\n");  // the console shows what was typed
  return text;
}

}  // namespace emu
