// The rules of a scripted run (see script_rules.h): mouse events go to the
// driver as soon as a request reaches them; an idle event answers "no key"
// to its count of key tests.
#include "pc/shared/script_rules.h"

namespace script {

void Player::DeliverLeadingMouse() {
  while (!AtEnd() && Current() == Kind::Mouse) {
    DeliverCurrentMouse();
    Take();
  }
}

void Player::Meet() {
  if (met_) return;
  met_ = true;
  Snapshot();
}

void Player::Take() {
  Advance();
  met_ = false;
  idleStarted_ = false;
}

void Player::ToKey() {
  DeliverLeadingMouse();
  if (AtEnd() || Current() != Kind::Key) Misfit("a key", AtEnd());
  Meet();
}

bool Player::KeyTest() {
  for (;;) {
    DeliverLeadingMouse();
    if (AtEnd()) Misfit("a key test", true);
    if (Current() == Kind::Idle) {
      if (!idleStarted_) idleLeft_ = CurrentIdleCount(), idleStarted_ = true;
      if (idleLeft_ == 0) {
        Take();
        continue;
      }
      if (--idleLeft_ == 0) Take();
      return false;
    }
    if (Current() != Kind::Key) Misfit("a key test", false);
    Meet();
    return true;
  }
}

void Player::ToLine() {
  DeliverLeadingMouse();
  if (AtEnd() || Current() != Kind::Line) Misfit("a line", AtEnd());
  Meet();
}

}  // namespace script
