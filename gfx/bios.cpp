// Register-level calls of the video BIOS, the mouse driver and port 3DAh.
#include "gfx/bios.h"

#include "gfx/library_state.h"
#include "pc/pc.h"

void BiosSetTextMode() {
  Regs r;
  r.ax = 0x0003;
  Intr(0x10, r);
}

// One call for both: 4F01h takes the mode in CX and the buffer in ES:DI,
// 4F02h the mode in BX.
uint16_t VesaModeCall(uint16_t function, uint16_t mode, uint32_t buffer) {
  Regs r;
  r.ax = function;
  r.bx = mode;
  r.cx = mode;
  r.es = static_cast<uint16_t>(buffer >> 16);
  r.di = static_cast<uint16_t>(buffer);
  Intr(0x10, r);
  return r.ax;
}

LIBRARY_STATE uint8_t WindowShift;  // 0 (64 KB) until GfxInit reads the mode's

void VesaSetWindow(uint16_t bank) {
  Regs r;
  r.ax = 0x4F05;
  r.bx = 0x0000;  // BH 0: set, BL 0: window A
  r.dx = static_cast<uint16_t>(bank << WindowShift);
  Intr(0x10, r);
}

uint16_t MouseReset() {
  Regs r;
  r.ax = 0x0000;
  Intr(0x33, r);
  return r.ax;
}

static void MouseRange(uint16_t function, uint16_t low, uint16_t high) {
  Regs r;
  r.ax = function;
  r.cx = low;
  r.dx = high;
  Intr(0x33, r);
}

void MouseSetRangeX(uint16_t low, uint16_t high) { MouseRange(0x0007, low, high); }
void MouseSetRangeY(uint16_t low, uint16_t high) { MouseRange(0x0008, low, high); }

void MouseGetPosition(uint16_t& x, uint16_t& y) {
  Regs r;
  r.ax = 0x0003;
  Intr(0x33, r);
  x = r.cx;
  y = r.dx;
}

void MouseSetHandler(uint16_t eventMask, uint32_t entry) {
  Regs r;
  r.ax = 0x000C;
  r.cx = eventMask;
  r.es = static_cast<uint16_t>(entry >> 16);
  r.dx = static_cast<uint16_t>(entry);
  Intr(0x33, r);
}

bool RetraceActive() { return (PortIn(0x3DA) & 0x08) != 0; }
