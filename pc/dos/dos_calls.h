// INT 21h file and handle calls, shared by the runtime (dos_runtime.cpp) and
// the scripted-run harness. Each answers Refused when DOS sets the carry.
#pragma once
#ifndef PC_REAL_MODE
#error "pc/dos is the real-mode platform; the host build uses pc/emu"
#endif
#include <stdint.h>

#include "pc/pc.h"

namespace dos {
constexpr uint16_t Refused = 0xFFFF;

// Offset of a program object in DS (the one segment of a .COM program).
inline uint16_t Near(const void* object) { return static_cast<uint16_t>(reinterpret_cast<uint32_t>(object)); }

// One INT 21h call; false when DOS refuses it.
inline bool Call(Regs& r) {
  Intr(0x21, r);
  return (r.flags & 1) == 0;
}

// A handle call with the answer in AX: AX, or Refused.
inline uint16_t HandleCall(uint16_t ax, uint16_t bx, uint16_t cx, const void* buffer) {
  Regs r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = Near(buffer);
  return Call(r) ? r.ax : Refused;
}

inline uint16_t Open(const char* path) { return HandleCall(0x3D00, 0, 0, path); }  // read only
inline uint16_t Create(const char* path) { return HandleCall(0x3C00, 0, 0, path); }
inline uint16_t Read(uint16_t handle, void* into, uint16_t count) {
  return HandleCall(0x3F00, handle, count, into);
}
inline uint16_t Write(uint16_t handle, const void* bytes, uint16_t count) {
  return HandleCall(0x4000, handle, count, bytes);
}
inline void Close(uint16_t handle) { HandleCall(0x3E00, handle, 0, nullptr); }
}  // namespace dos
