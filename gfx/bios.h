// The library's typed calls of the video BIOS (INT 10h with VESA), the
// mouse driver (INT 33h) and the retrace status port 3DAh. Inside the
// library only: programs go through gfxinit, frame and pointer.
#pragma once
#include <stdint.h>

void BiosSetTextMode();                                    // INT 10h AX=0003h
uint16_t VesaSetMode(uint16_t mode);                       // INT 10h AX=4F02h; returns AX
void VesaSetWindow(uint16_t bank);                         // INT 10h AX=4F05h, window A
uint16_t MouseReset();                                     // INT 33h function 0; returns AX
void MouseSetRangeX(uint16_t low, uint16_t high);          // function 7
void MouseSetRangeY(uint16_t low, uint16_t high);          // function 8
void MouseGetPosition(uint16_t& x, uint16_t& y);           // function 3
void MouseSetHandler(uint16_t eventMask, uint32_t entry);  // function 0Ch
bool RetraceActive();                                      // port 3DAh bit 3
