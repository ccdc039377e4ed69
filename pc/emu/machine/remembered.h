// A device's state together with the answers derived from it for speed.
// The state changes only through Change, which forgets the answers first:
// no change of the state can leave an answer it no longer gives.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <utility>

namespace emu {

template <class State, class Answers>
class Remembered {
 public:
  template <class... Args>
  explicit Remembered(Args&&... args) : state_{std::forward<Args>(args)...} {}
  Remembered(const Remembered&) = delete;
  Remembered& operator=(const Remembered&) = delete;

  const State& operator*() const { return state_; }
  const State* operator->() const { return &state_; }
  // Runs change on the state, with every answer forgotten.
  template <class F>
  decltype(auto) Change(F&& change) {
    answers_ = Answers{};
    return change(state_);
  }
  // The answers, which the device fills from the state as it stands.
  const Answers& answers() const { return answers_; }
  Answers& answers() { return answers_; }

 private:
  State state_;
  Answers answers_;
};

}  // namespace emu
