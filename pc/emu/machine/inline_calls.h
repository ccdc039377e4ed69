// The calls made for every pixel, inline on the emulated PC. A VideoPeek or
// VideoPoke with nothing to do on entry but be counted (no movement
// pending, no stop signal, not inside the event routine) reads or writes
// the selected bank at once; any other takes the full way through Enter.
// BlockPoke is a plain store, as it never was a call into the PC.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <signal.h>
#include <stdint.h>

namespace emu {
extern volatile sig_atomic_t stopSignal;  // stop_signals.h
// Kept by the current machine whenever its bank or the entry conditions
// change; the window is never kept across a bank change.
struct QuickVideo {
  uint8_t* window = nullptr;  // the selected bank's 64 KB; nullptr: the full way
  uint64_t* calls = nullptr;  // the machine's count of calls into the PC
  bool quiet = false;         // a call has nothing to do on entry but be counted
};
extern QuickVideo quickVideo;
uint16_t FullVideoPeek(uint16_t offset);
void FullVideoPoke(uint16_t offset, uint16_t value);
}  // namespace emu

inline uint16_t VideoPeek(uint16_t offset) {
  emu::QuickVideo& quick = emu::quickVideo;
  if (quick.window == nullptr || emu::stopSignal != 0) return emu::FullVideoPeek(offset);
  ++*quick.calls;
  const uint8_t* at = quick.window + offset;
  return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

inline void VideoPoke(uint16_t offset, uint16_t value) {
  emu::QuickVideo& quick = emu::quickVideo;
  if (quick.window == nullptr || emu::stopSignal != 0) return emu::FullVideoPoke(offset, value);
  ++*quick.calls;
  uint8_t* at = quick.window + offset;
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

inline void BlockPoke(void* block, uint16_t offset, uint16_t value) {
  uint8_t* bytes = static_cast<uint8_t*>(block) + offset;
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}
