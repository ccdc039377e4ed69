// The seam's answers: the connected machine's while its gate is open,
// empty ones otherwise.
#include "pc/emu/machine/entry_gate.h"

#include <atomic>

#include "pc/emu/machine/stop_signals.h"

namespace emu {
namespace {
const WindowAnswer noWindow;
const AddressAnswer noAddress;
const WordMoveAnswer noMove;

void Show(const WindowAnswer* window, const AddressAnswer* address, const WordMoveAnswer* move) {
  __atomic_store_n(&seam.window, window, __ATOMIC_RELAXED);
  __atomic_store_n(&seam.address, address, __ATOMIC_RELAXED);
  __atomic_store_n(&seam.move, move, __ATOMIC_RELAXED);
}
}  // namespace

Seam seam = {&noWindow, &noAddress, &noMove};

void CloseSeam() { Show(&noWindow, &noAddress, &noMove); }

void EntryGate::Connect(const WindowAnswer& window, const AddressAnswer& address,
                        const WordMoveAnswer& move) {
  window_ = &window;
  address_ = &address;
  move_ = &move;
  Publish();
}

void EntryGate::Disconnect() {
  window_ = nullptr;
  address_ = nullptr;
  move_ = nullptr;
  CloseSeam();
}

void EntryGate::Publish() {
  if (!Connected()) return;
  bool open = inRoutine_ || (!pending_ && !counting_);
  if (open)
    Show(window_, address_, move_);
  else
    CloseSeam();
  // A signal that came while the seam was being opened closes it again
  // here (the fence keeps this test after the stores above); one that
  // comes later closes it itself.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (stopSignal != 0) CloseSeam();
}

}  // namespace emu
