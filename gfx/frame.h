// The frame: a 640 x 480 picture of 5:6:5 colours in a 640 KB block of
// extended memory, written through a 32 KB page cache in conventional
// memory and copied to video memory bank by bank by Present.
#pragma once
#include <stdint.h>

#include "gfx/xms.h"
#include "pc/runtime.h"

typedef uint16_t Color;

constexpr uint16_t ScreenWidth = 640;
constexpr uint16_t ScreenHeight = 480;

// Inline (defined below): pictures are drawn pixel by pixel, and a pixel on
// the page held costs only its store.
inline void PutPixel(int32_t x, int32_t y, Color color);
void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Color color);
void HLine(int16_t x1, int16_t y, int16_t x2, Color color);
void VLine(int16_t x, int16_t y1, int16_t y2, Color color);
// 8-bit channels packed as 5:6:5; inline, as loaders pack every pixel.
inline Color Rgb(uint16_t r, uint16_t g, uint16_t b) {
  return static_cast<Color>((((r >> 3) & 31) << 11) | (((g >> 2) & 63) << 5) | ((b >> 3) & 31));
}
void Present();

// --- Inside the library only ---

constexpr uint16_t VesaMode = 0x0111;
constexpr uint16_t BytesPerLine = 1280;

extern XmsHandle FrameHandle;
extern uint8_t* WindowBuffer;   // 32768 bytes (GetMem): page WindowPage of the frame
extern uint32_t WindowAddress;  // WindowBuffer as segment:offset
extern int32_t WindowPage;
extern uint32_t WindowPageStart;       // the page's first frame byte, WindowPage * PageBytes
extern volatile uint16_t CurrentBank;  // VESA window A as last set

// The page protocol for code that writes the frame with its own moves.
void FlushWindow();
void ReloadWindow();

// The frame's pages in the cache: PageBytes each, WindowPage the one
// held, WindowPageStart its first byte; SwitchPage alone changes them.
constexpr uint32_t PageBytes = 32768;
void SwitchPage(int32_t page);  // writes the page held back, loads page

inline void PutPixel(int32_t x, int32_t y, Color color) {
  if (x < 0 || y < 0 || x > 639 || y > 479) return;
  uint32_t offset = static_cast<uint32_t>(y) * BytesPerLine + static_cast<uint32_t>(x) * 2;
  // The pixel's place in the page held: outside it (past its end, or before
  // its start, where the subtraction wraps round) exactly when the pixel's
  // page, offset div PageBytes, is another. A page holds 25.6 rows: the
  // switch is rare, and kept out of the way of the store.
  uint32_t position = offset - WindowPageStart;
  if (__builtin_expect(position >= PageBytes, 0)) {
    SwitchPage(static_cast<int32_t>(offset / PageBytes));
    position = offset % PageBytes;
  }
  BlockPoke(WindowBuffer, static_cast<uint16_t>(position), color);
}
