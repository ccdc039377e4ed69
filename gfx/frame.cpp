// Frame buffer: pixels through the window cache, rectangles and lines,
// colour packing, and the copy of the frame to the screen.
#include "gfx/frame.h"

#include "gfx/bios.h"
#include "gfx/form.h"
#include "gfx/library_state.h"
#include "gfx/pointer.h"
#include "pc/runtime.h"

LIBRARY_STATE XmsHandle FrameHandle;
LIBRARY_STATE uint8_t* WindowBuffer;
LIBRARY_STATE uint32_t WindowAddress;
LIBRARY_STATE int32_t WindowPage;
LIBRARY_STATE uint32_t WindowPageStart;
LIBRARY_STATE volatile uint16_t CurrentBank;

namespace {
constexpr uint32_t BankBytes = 65536;
constexpr uint32_t VideoWindow = 0xA0000000;  // A000:0000
}  // namespace

void FlushWindow() { XmsMoveBytes(PageBytes, 0, WindowAddress, FrameHandle, WindowPageStart); }

void ReloadWindow() { XmsMoveBytes(PageBytes, FrameHandle, WindowPageStart, 0, WindowAddress); }

void SwitchPage(int32_t page) {
  FlushWindow();
  WindowPage = page;
  WindowPageStart = static_cast<uint32_t>(page) * PageBytes;
  ReloadWindow();
}

void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Color color) {
  FlushWindow();
  for (uint16_t i = 0; i < 640; ++i) BlockPoke(WindowBuffer, static_cast<uint16_t>(i * 2), color);
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 > 639) x2 = 639;
  if (y2 > 479) y2 = 479;
  int32_t width = x2 - x1 + 1;
  for (int32_t y = y1; y < 480 && y <= y2; ++y)
    XmsMoveBytes(static_cast<uint32_t>(width * 2), 0, WindowAddress, FrameHandle,
                 static_cast<uint32_t>(y * 1280 + x1 * 2));
  ReloadWindow();
}

namespace {
// Plots every position from start to end, both included, towards end.
template <class Plot>
void Walk(int16_t start, int16_t end, Plot plot) {
  int16_t i = start;
  while (i != end) {
    plot(i);
    i = static_cast<int16_t>(start > end ? i - 1 : i + 1);
  }
  plot(i);
}
}  // namespace

void HLine(int16_t x1, int16_t y, int16_t x2, Color color) {
  Walk(x1, x2, [&](int16_t x) { PutPixel(x, y, color); });
}

void VLine(int16_t x, int16_t y1, int16_t y2, Color color) {
  Walk(y1, y2, [&](int16_t y) { PutPixel(x, y, color); });
}

void Present() {
  uint8_t wasReady = PointerReady;
  PointerReady = 0;
  PointerDrawn = 0;
  FlushWindow();
  WaitForRetrace();
  uint16_t bank;
  for (bank = 0; bank < 10; ++bank) {
    VesaSetWindow(bank);
    XmsMoveBytes(BankBytes, FrameHandle, bank * BankBytes, 0, VideoWindow);
  }
  CurrentBank = bank;  // 10: matches no bank, so the next access sets the window
  WaitForRetraceEnd();
  if (wasReady != 0) {
    uint16_t x, y;
    MouseGetPosition(x, y);
    MouseX = x;
    MouseY = y;
  }
  PointerReady = wasReady;
  if (wasReady != 0) RefreshPointer();
}
