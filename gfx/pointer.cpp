// The mouse pointer: the arrow's picture, direct video-memory pixels, the
// redraw under the PointerReady lock, and the event routine's body.
#include "gfx/pointer.h"

#include "gfx/bios.h"
#include "gfx/library_state.h"
#include "pc/pc.h"

// clang-format off
// The arrow, row by row (comments show the row: . clear, K black, W white).
const uint16_t CursorMask[256] = {
    0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // K...............
    0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // KK..............
    0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // KWK.............
    0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // KWWK............
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // KWWWK...........
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // KWWWWK..........
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // KWWWWWK.........
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // KWWWWWWK........
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // KWWWWWWWK.......
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // KWWWWWKKKK......
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // KWKKWWK.........
    0x0000, 0x0000, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // KK..KWK.........
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // ....KWWK........
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // .....KWK........
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // .....KWWK.......
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,  // ......KKK.......
};
const uint16_t CursorColor[256] = {
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // K...............
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // KK..............
    0x0000, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // KWK.............
    0x0000, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // KWWK............
    0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // KWWWK...........
    0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // KWWWWK..........
    0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // KWWWWWK.........
    0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // KWWWWWWK........
    0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // KWWWWWWWK.......
    0x0000, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // KWWWWWKKKK......
    0x0000, 0xFFFF, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // KWKKWWK.........
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // KK..KWK.........
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // ....KWWK........
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // .....KWK........
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // .....KWWK.......
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // ......KKK.......
};
// clang-format on

LIBRARY_STATE volatile uint8_t PointerReady;
LIBRARY_STATE volatile uint8_t PointerVisible;
LIBRARY_STATE volatile uint8_t PointerDrawn;
LIBRARY_STATE volatile uint16_t PointerX, PointerY;
LIBRARY_STATE volatile uint8_t HotSpotX, HotSpotY;
LIBRARY_STATE volatile uint16_t MouseX, MouseY;
LIBRARY_STATE uint16_t PointerMask[256];
LIBRARY_STATE uint16_t PointerColor[256];
LIBRARY_STATE uint16_t SaveUnder[256];

namespace {
// Byte offset of (x, y) from the screen's start; the bank is its high word.
uint32_t Linear(uint16_t x, uint16_t y) { return static_cast<uint32_t>(y) * BytesPerLine + 2u * x; }

void MoveWindow(uint16_t bank, uint16_t& selected) {
  VesaSetWindow(bank);
  selected = bank;
  CurrentBank = bank;
}

// Moves the window to bank unless selected is already there; selected and
// CurrentBank follow. The test is inline: it runs for every run of pixels.
__attribute__((always_inline)) inline void SelectBank(uint16_t bank, uint16_t& selected) {
  if (bank != selected) MoveWindow(bank, selected);
}

// The arrays the redraw works on are plain memory, touched only under the
// lock: this keeps the compiler from moving their accesses across the
// lock's taking and freeing (PointerReady is volatile, they are not).
inline void LockBarrier() { __atomic_signal_fence(__ATOMIC_SEQ_CST); }

// The span [first, end) of the 16 pixels from start on (counted in 16 bits,
// so they may also come in over the low edge) that lie below limit. Out of
// line: it is not worth its code twice in the real-mode build.
__attribute__((noinline)) void VisibleSpan(uint16_t start, uint16_t limit, uint16_t& first, uint16_t& end) {
  if (start < limit) {
    first = 0;
    end = limit - start < 16 ? static_cast<uint16_t>(limit - start) : 16;
  } else {
    uint16_t toWrap = static_cast<uint16_t>(0u - start);  // pixels before the count wraps to 0
    first = toWrap < 16 ? toWrap : 16;
    end = 16;
  }
}

enum class Pass : uint8_t { PutBack, Save, Draw };

// One pass's work on count pixels of a row, from SaveUnder[index] and
// video memory at offset on, all in the selected bank.
void MoveRun(Pass pass, uint16_t offset, unsigned index, uint16_t count) {
  ScreenWindow window = SelectedWindow();
  if (pass == Pass::PutBack) return VideoWriteRun(window, offset, SaveUnder + index, count);
  if (pass == Pass::Save) return VideoReadRun(window, offset, SaveUnder + index, count);
  uint16_t drawn[16];
  for (uint16_t k = 0; k < count; ++k) {
    unsigned i = index + k;
    drawn[k] = static_cast<Color>(PointerColor[i] | (SaveUnder[i] & PointerMask[i]));
  }
  VideoWriteRun(window, offset, drawn, count);
}

// One pass over the 16 x 16 square whose top-left corner is (left, top),
// row by row, over the pixels on the screen, each with its window selected
// as for a single pixel. Inside the lock nothing else moves the window, so
// the selected bank is kept here, and each row is taken as one run of
// pixels in one bank, or as two where it crosses a bank's end.
void EachSquareRun(uint16_t left, uint16_t top, Pass pass) {
  uint16_t selected = CurrentBank;
  uint16_t first, end, firstRow, endRow;
  VisibleSpan(left, ScreenWidth, first, end);
  VisibleSpan(top, ScreenHeight, firstRow, endRow);
  if (first >= end) return;
  uint16_t count = static_cast<uint16_t>(end - first);
  uint32_t linear = Linear(static_cast<uint16_t>(left + first), static_cast<uint16_t>(top + firstRow));
  for (unsigned row = firstRow; row < endRow; ++row, linear += BytesPerLine) {
    unsigned index = row * 16u + first;
    uint16_t bank = static_cast<uint16_t>(linear >> 16), offset = static_cast<uint16_t>(linear);
    uint32_t inBank = (0x10000u - offset) / 2;  // pixels up to the bank's end
    uint16_t before = inBank < count ? static_cast<uint16_t>(inBank) : count;
    SelectBank(bank, selected);
    MoveRun(pass, offset, index, before);
    if (before == count) continue;
    SelectBank(static_cast<uint16_t>(bank + 1), selected);
    MoveRun(pass, 0, index + before, static_cast<uint16_t>(count - before));
  }
}

uint16_t SquareLeft() { return static_cast<uint16_t>(PointerX - HotSpotX); }
uint16_t SquareTop() { return static_cast<uint16_t>(PointerY - HotSpotY); }
}  // namespace

void VramPutPixel(uint16_t x, uint16_t y, Color color) {
  if (x >= ScreenWidth || y >= ScreenHeight) return;
  uint32_t linear = Linear(x, y);
  uint16_t selected = CurrentBank;
  SelectBank(static_cast<uint16_t>(linear >> 16), selected);
  VideoPoke(static_cast<uint16_t>(linear), color);
}

Color VramGetPixel(uint16_t x, uint16_t y) {
  if (x >= ScreenWidth || y >= ScreenHeight) return 0;
  uint32_t linear = Linear(x, y);
  uint16_t selected = CurrentBank;
  SelectBank(static_cast<uint16_t>(linear >> 16), selected);
  return VideoPeek(static_cast<uint16_t>(linear));
}

// Puts the saved square back, then saves and draws at the newest position.
// The square's corner is read once per pass: only this code writes it.
void RefreshPointer() {
  if (PointerReady != 1) return;
  PointerReady = 0;
  LockBarrier();
  if (PointerDrawn == 1) EachSquareRun(SquareLeft(), SquareTop(), Pass::PutBack);
  PointerDrawn = 0;
  if (PointerVisible == 1) {
    PointerX = MouseX;
    PointerY = MouseY;
    uint16_t left = SquareLeft(), top = SquareTop();
    EachSquareRun(left, top, Pass::Save);
    EachSquareRun(left, top, Pass::Draw);
    PointerDrawn = 1;
  }
  LockBarrier();
  PointerReady = 1;
}

void HidePointer(bool hide) {
  PointerVisible = hide ? 0 : 1;
  RefreshPointer();
}

void PointerHandler(uint16_t x, uint16_t y) {
  MouseX = x;
  MouseY = y;
  RefreshPointer();
}
