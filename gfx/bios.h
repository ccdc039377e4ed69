// The library's typed calls of the video BIOS (INT 10h with VESA), the
// mouse driver (INT 33h) and the retrace status port 3DAh. Inside the
// library only: programs go through gfxinit, frame and pointer.
#pragma once
#include <stdint.h>

void BiosSetTextMode();  // INT 10h AX=0003h
// INT 10h with a mode (AX = function): 4F01h reads in CX, 4F02h in BX; returns AX.
uint16_t VesaModeCall(uint16_t function, uint16_t mode, uint32_t buffer);
inline uint16_t VesaSetMode(uint16_t mode) { return VesaModeCall(0x4F02, mode, 0); }
// 4F01h: the mode's information into the 256 bytes at buffer (seg:off).
inline uint16_t VesaModeInfo(uint16_t mode, uint32_t buffer) { return VesaModeCall(0x4F01, mode, buffer); }
// INT 10h AX=4F05h: window A to the 64 KB bank, at position bank << WindowShift.
void VesaSetWindow(uint16_t bank);
// Window positions per 64 KB bank, as a power of two: 64 KB over the
// mode's window granularity is 1 << WindowShift (0 until GfxInit).
extern uint8_t WindowShift;
uint16_t MouseReset();                                     // INT 33h function 0; returns AX
void MouseSetRangeX(uint16_t low, uint16_t high);          // function 7
void MouseSetRangeY(uint16_t low, uint16_t high);          // function 8
void MouseGetPosition(uint16_t& x, uint16_t& y);           // function 3
void MouseSetHandler(uint16_t eventMask, uint32_t entry);  // function 0Ch
bool RetraceActive();                                      // port 3DAh bit 3
