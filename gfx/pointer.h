// The library's own mouse pointer: a 16 x 16 arrow drawn straight into
// video memory over the presented frame, moved by the mouse driver's event
// routine at interrupt time. PointerReady is the lock between the two.
#pragma once
#include <stdint.h>

#include "gfx/frame.h"

// Where the arrow's tip is drawn, as the event routine last set it.
extern volatile uint16_t PointerX, PointerY;

// --- Inside the library only ---

extern const uint16_t CursorMask[256];
extern const uint16_t CursorColor[256];

extern volatile uint8_t PointerReady;
extern volatile uint8_t PointerVisible;
extern volatile uint8_t PointerDrawn;
extern volatile uint8_t HotSpotX, HotSpotY;
extern volatile uint16_t MouseX, MouseY;
// Plain memory, not volatile: only the redraw uses them, under the lock
// (and GfxInit, before the lock is first freed).
extern uint16_t PointerMask[256];
extern uint16_t PointerColor[256];
extern uint16_t SaveUnder[256];

void VramPutPixel(uint16_t x, uint16_t y, Color color);
Color VramGetPixel(uint16_t x, uint16_t y);
void RefreshPointer();
void HidePointer(bool hide);
// The event routine's body; the platform's entry (MouseEntry) calls it.
void PointerHandler(uint16_t x, uint16_t y);
