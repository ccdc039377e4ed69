// The gate of a machine's calls: open while a call has nothing to do on
// entry (no movement to deliver, no call to count, no stop signal), when
// the inline calls may answer from the devices' quick answers. Its
// conditions change only through it, and each change sets the seam.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include "pc/emu/seam/pc_inline.h"

namespace emu {

// Sends every call the full way; safe in a signal handler.
void CloseSeam();

class EntryGate {
 public:
  // The machine's answers, shown through the seam from now while the gate
  // is open; Disconnect shows none again.
  void Connect(const WindowAnswer& window, const AddressAnswer& address, const WordMoveAnswer& move);
  void Disconnect();
  bool Connected() const { return window_ != nullptr; }

  void SetMovementsPending(bool pending) { Set(pending_, pending); }
  // Inside the event routine a call delivers and counts nothing, so only a
  // stop signal (which closes the seam itself) could have work on entry:
  // the routine's redraw takes the quick answers even while movements wait.
  void SetInRoutine(bool in) { Set(inRoutine_, in); }
  bool InRoutine() const { return inRoutine_; }
  void SetCounting(bool counting) { Set(counting_, counting); }

 private:
  void Set(bool& condition, bool value) {
    condition = value;
    Publish();
  }
  void Publish();

  const WindowAnswer* window_ = nullptr;
  const AddressAnswer* address_ = nullptr;
  const WordMoveAnswer* move_ = nullptr;
  bool pending_ = false, inRoutine_ = false, counting_ = false;
};

}  // namespace emu
