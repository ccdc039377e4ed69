// The frame: a 640 x 480 picture of 5:6:5 colours in a 640 KB block of
// extended memory, written through a 32 KB page cache in conventional
// memory and copied to video memory bank by bank by Present.
#pragma once
#include <stdint.h>

#include "gfx/xms.h"

typedef uint16_t Color;

extern const uint16_t ScreenWidth;
extern const uint16_t ScreenHeight;

void PutPixel(int32_t x, int32_t y, Color color);
void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Color color);
void HLine(int16_t x1, int16_t y, int16_t x2, Color color);
void VLine(int16_t x, int16_t y1, int16_t y2, Color color);
Color Rgb(uint16_t r, uint16_t g, uint16_t b);
void Present();

// --- Inside the library only ---

extern const uint16_t VesaMode;
extern const uint16_t BytesPerLine;

extern XmsHandle FrameHandle;
extern uint8_t* WindowBuffer;   // 32768 bytes (GetMem): page WindowPage of the frame
extern uint32_t WindowAddress;  // WindowBuffer as segment:offset
extern int32_t WindowPage;
extern volatile uint16_t CurrentBank;  // VESA window A as last set

// The page protocol for code that writes the frame with its own moves.
void FlushWindow();
void ReloadWindow();
