// When a key test that finds no key gives its answer, for a frontend that
// shows the screen continuously. A program that tests for keys in a loop
// draws between the tests, so the answers are paced to the display: one a
// frame. Once the picture has stayed the same and the mouse still for a
// while, the program is drawing the same frame again and again; it is then
// answered a few times a second, which shows the same, and at the frame's
// pace again as soon as something happens.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <chrono>

namespace emu {

class KeyPacing {
 public:
  typedef std::chrono::steady_clock Clock;
  static constexpr Clock::duration FramePeriod = std::chrono::microseconds(16667);  // the 60 Hz display
  static constexpr Clock::duration QuietAfter = std::chrono::milliseconds(500);
  static constexpr Clock::duration QuietPeriod = std::chrono::milliseconds(250);

  // The picture changed, or the mouse moved.
  void Happened(Clock::time_point at) { lastHappened_ = at; }
  // When a test asked at now that finds no key answers, the last such
  // answer given at lastNoKey. Something that happens during the wait
  // brings the answer forward to the frame's pace.
  Clock::time_point NoKeyAnswerAt(Clock::time_point lastNoKey, Clock::time_point now) const {
    bool quiet = now - lastHappened_ >= QuietAfter;
    return lastNoKey + (quiet ? QuietPeriod : FramePeriod);
  }

 private:
  Clock::time_point lastHappened_;
};

}  // namespace emu
