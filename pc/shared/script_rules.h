// The rules of a scripted run, the same for the host's headless frontend
// and the DOS harness: which event answers which input request, when an
// event's snapshot is taken, and that a request the next event does not fit
// ends the run. A port supplies the events and the actions.
#pragma once
#include <stdint.h>

namespace script {

enum class Kind : uint8_t { Key, Line, Mouse, Idle };  // Key covers extended keys

// The numbers a script may give, the same on both PCs: a DOS mouse driver
// takes its position as a signed 16-bit word and the DOS harness counts an
// idle event's tests in a 16-bit one, so anything beyond is refused rather
// than clamped on one PC and wrapped on the other.
constexpr int32_t MouseLowest = -32768, MouseHighest = 32767;
constexpr uint32_t IdleMost = 65535;

class Player {
 public:
  // A key request: the current event is then the key (read it, then Take).
  void ToKey();
  // A key test: true when the next event is a key (not taken); false for
  // an idle test, which uses up one of an idle event's answers.
  bool KeyTest();
  // A line request: the current event is then the line (read it, then Take).
  void ToLine();
  // Moves past the current event.
  void Take();

 protected:
  ~Player() = default;
  virtual bool AtEnd() = 0;
  virtual Kind Current() = 0;
  virtual uint32_t CurrentIdleCount() = 0;
  virtual void DeliverCurrentMouse() = 0;
  virtual void Advance() = 0;
  // The first meeting of a key or line event: its snapshot.
  virtual void Snapshot() = 0;
  // The request (asked) does not fit; ended: the script has no event left.
  [[noreturn]] virtual void Misfit(const char* asked, bool ended) = 0;
  // Whether the current event has been met (a key test announced it, or a
  // request reached it) and not yet taken.
  bool CurrentMet() const { return met_; }

 private:
  void DeliverLeadingMouse();
  void Meet();
  bool met_ = false;
  bool idleStarted_ = false;
  uint32_t idleLeft_ = 0;
};

}  // namespace script
