// FileRead inline on the emulated PC, as the loaders read their pictures
// byte by byte: a read within the bytes held for the file read last, with
// nothing to do on entry but be counted, is a copy; any other takes the
// full way through the file service.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include "pc/dos.h"
#include "pc/emu/machine/inline_calls.h"

namespace emu {
// Kept by the file service after every full read; forgotten at every open
// and close, which may move the place of the file's position.
struct QuickRead {
  uint16_t handle = 0;             // 0: no file
  uint32_t* position = nullptr;    // the file's position
  const uint8_t* bytes = nullptr;  // bytes held from start on
  uint32_t start = 0;
  uint32_t length = 0;
};
extern QuickRead quickRead;
void FullFileRead(DosFile& file, void* buffer, uint16_t count);
}  // namespace emu

__attribute__((always_inline)) inline void FileRead(DosFile& file, void* buffer, uint16_t count) {
  const emu::QuickRead& q = emu::quickRead;
  if (!emu::QuickEntry() || !file.open || file.handle != q.handle)
    return emu::FullFileRead(file, buffer, count);
  // A position before the held bytes wraps to above their length: the
  // held bytes never reach the end of the 32-bit range.
  uint32_t at = *q.position - q.start;
  if (at > q.length || q.length - at < count) return emu::FullFileRead(file, buffer, count);
  ++*emu::quickCalls.calls;
  uint8_t* into = static_cast<uint8_t*>(buffer);
  if (count == 1)  // the loaders' byte reader
    *into = q.bytes[at];
  else
    __builtin_memcpy(into, q.bytes + at, count);
  *q.position += count;
}
