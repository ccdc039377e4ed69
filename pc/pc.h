// The PC beneath the library: registers, software interrupts, far calls,
// ports, the video window at A000h and real-mode addresses.
#pragma once
#include <stdint.h>

// Register image for INT n and driver far calls.
struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, ds = 0, es = 0;
  uint16_t flags = 0;  // as the call left them (bit 0 carry, bit 6 zero)
  uint8_t al() const { return static_cast<uint8_t>(ax); }
  uint8_t ah() const { return static_cast<uint8_t>(ax >> 8); }
  uint8_t bl() const { return static_cast<uint8_t>(bx); }
  void SetAh(uint8_t v) { ax = static_cast<uint16_t>((ax & 0x00FF) | (v << 8)); }
  void SetBl(uint8_t v) { bx = static_cast<uint16_t>((bx & 0xFF00) | v); }
};

// INT vector with the registers in r; the answer comes back in r.
// Called by gfx/bios and gfx/xms only.
void Intr(uint8_t vector, Regs& r);

// Far call to a driver entry (segment * 65536 + offset), e.g. the XMS entry.
// Called by gfx/xms only: inline, in the platform's pc_inline.h.
void FarCall(uint32_t entry, Regs& r);

// The same with only AX and DS:SI given (dsSi: segment * 65536 + offset)
// and only AX and BX answered: the other registers go in as they happen to
// be. The XMS move's call, made once per pixel by LoadPcx: each platform
// makes it as lean as it can.
struct FarAnswer {
  uint16_t ax, bx;
};
FarAnswer FarCallDsSi(uint32_t entry, uint16_t ax, uint32_t dsSi);

// Reads an I/O port (the library reads only 3DAh, the retrace status).
// Called by gfx/bios only.
uint8_t PortIn(uint16_t port);

// Word at A000h:offset, through the VESA window that is selected now.
// Called by gfx/pointer only (the frame reaches the screen by XMS moves),
// as are the runs below. Inline, defined in the platform's pc_inline.h
// (included at the end).
inline uint16_t VideoPeek(uint16_t offset);
inline void VideoPoke(uint16_t offset, uint16_t value);
// Runs of count words from A000h:offset on, through the window as
// SelectedWindow found it, for runs with no other call of this file between
// them (nothing in them moves the window): the pointer's redraw moves a
// row's pixels of one bank at a time. A run lies inside the window
// (offset + 2 * count <= 65536).
struct ScreenWindow;  // defined by the platform
inline ScreenWindow SelectedWindow();
inline void VideoReadRun(ScreenWindow window, uint16_t offset, uint16_t* to, uint16_t count);
inline void VideoWriteRun(ScreenWindow window, uint16_t offset, const uint16_t* from, uint16_t count);

// Real-mode address (segment * 65536 + offset) of a program object of
// static storage or of a block from GetMem, as a move record's handle-0
// offset takes it. size is the object's length in bytes. Called by
// gfx/gfxinit (the page cache) and, through RealAddressOf, gfx/xms (once
// per move) and gfx/pcx (once per picture for its pixels' moves): inline
// on the emulated PC, like FarCall.
uint32_t RealAddress(const volatile void* object, uint32_t size);

template <class T>
uint32_t RealAddressOf(const volatile T& object) {
  return RealAddress(&object, sizeof(T));
}

// Far address that the mouse driver may call as an event routine (INT 33h
// function 0Ch); the platform's entry makes the data addressable, switches
// to a private stack, calls body with the position and returns far.
// Called by gfx/gfxinit only.
uint32_t MouseEntry(void (*body)(uint16_t x, uint16_t y));

// The platform's inline calls: the build's include path picks its pc_inline.h.
#include <pc_inline.h>
