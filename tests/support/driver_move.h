// A move asked of the XMS driver directly, past the library, so that a test
// sees the driver's own answer (freestanding: the DOS test program uses it).
#pragma once
#include "gfx/xms.h"
#include "pc/pc.h"

// Function 0Bh with DS:SI at record; AX and BL come back as the driver left them.
inline Regs DriverMove(const XmsMoveRecord& record) {
  Regs r;
  r.SetAh(0x0B);
  uint32_t at = RealAddressOf(record);
  r.ds = static_cast<uint16_t>(at >> 16);
  r.si = static_cast<uint16_t>(at);
  FarCall(XmsEntry, r);
  return r;
}
