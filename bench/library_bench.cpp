// The library's hot paths on the emulated PC, as the programs take them,
// each against the physical limit of the same work on this machine: a
// plain copy, plain stores, a plain decode into memory.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench/ratios.h"
#include "gfx/frame.h"
#include "gfx/gfxinit.h"
#include "gfx/pcx.h"
#include "gfx/pointer.h"
#include "pc/emu/frontend/null_frontend.h"
#include "pc/emu/machine/machine.h"

namespace {

// The emulated PC with graphics started and the mouse pointer shown, in
// the folder of the programs' data files.
emu::Machine& StartMachine() {
  static emu::Machine machine{emu::MachineConfig{}};
  static bool started = false;
  if (started) return machine;
  started = true;
  static emu::NullFrontend frontend;
  emu::SwitchOn(machine, &frontend);
  if (chdir(DATA_DIR) != 0) std::perror(DATA_DIR);
  bool useMouse = true;
  GfxInit(useMouse);
  FillRect(0, 0, 639, 479, 0x1234);
  return machine;
}

void Present_(benchmark::State& state) {
  StartMachine();
  for (auto _ : state) Present();
}

// Present moves the window buffer (32 KB) and ten 64 KB banks: no copy of
// those 688,128 bytes is cheaper than the C library's memcpy.
void Memcpy688128(benchmark::State& state) {
  static std::vector<uint8_t> from(688128, 1), to(688128);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
}

// The limits pack colours with their own inline copy of Rgb's formula, so
// that how the library is linked (an out-of-line call, or inlined at link
// time) does not move them.
inline Color PlainRgb(uint16_t r, uint16_t g, uint16_t b) {
  return static_cast<Color>((((r >> 3) & 31) << 11) | (((g >> 2) & 63) << 5) | ((b >> 3) & 31));
}

// colortest's first picture, packed by pack.
template <class Pack>
Color Gradient(uint32_t x, uint32_t y, Pack pack) {
  return pack(static_cast<uint16_t>((x / 10) * 4), static_cast<uint16_t>(((x * y) / 4800) * 4),
              static_cast<uint16_t>(y / 2));
}

void PutPixelPicture(benchmark::State& state) {
  StartMachine();
  for (auto _ : state)
    for (uint16_t y = 0; y < 480; ++y)
      for (uint16_t x = 0; x < 640; ++x) PutPixel(x, y, Gradient(x, y, Rgb));
}

// The same colours computed and stored in order into a plain array, which
// the compiler vectorises: all that the picture needs but the PC.
void StorePicture(benchmark::State& state) {
  static std::vector<uint16_t> pixels(640 * 480);
  for (auto _ : state) {
    for (uint32_t y = 0; y < 480; ++y)
      for (uint32_t x = 0; x < 640; ++x) pixels[y * 640 + x] = Gradient(x, y, PlainRgb);
    benchmark::ClobberMemory();
  }
}

// Not a limit but a floor beside one: the same loop as StorePicture with the
// vectoriser off for it alone. A path that takes a pixel at a time through a
// call with a page test cannot be vectorised, so this is the least such a
// path can cost, printed against the same limit for comparison, and with
// PutPixel held against it.
#ifndef __clang__
__attribute__((optimize("no-tree-vectorize")))
#endif
void ScalarStorePicture(benchmark::State& state) {
  static std::vector<uint16_t> pixels(640 * 480);
  for (auto _ : state) {
    for (uint32_t y = 0; y < 480; ++y)
#ifdef __clang__
#pragma clang loop vectorize(disable) interleave(disable)
#endif
      for (uint32_t x = 0; x < 640; ++x) pixels[y * 640 + x] = Gradient(x, y, PlainRgb);
    benchmark::ClobberMemory();
  }
}

// LoadPcx as the programs call it: the file opened and read through the
// emulated PC's file service from the disk.
void LoadPcxPicture(benchmark::State& state) {
  StartMachine();
  for (auto _ : state) {
    ImageRecord image{};
    if (LoadPcx("pozadi.pcx", image) != 0) state.SkipWithError("pozadi.pcx did not load");
    FreeImage(image);
  }
}

// The same picture decoded by plain code from its bytes, already in memory
// (no file is read), straight into an array, its palette packed once as
// LoadPcx packs it: the least work that gives the picture's pixels.
void DecodePicture(benchmark::State& state) {
  static std::vector<uint16_t> pixels(640 * 480);
  static const std::vector<uint8_t> f = [] {
    std::ifstream in(DATA_DIR "/pozadi.pcx", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  for (auto _ : state) {
    const uint8_t* palette = f.data() + f.size() - 768;
    Color colours[256];
    for (int i = 0; i < 256; ++i)
      colours[i] = PlainRgb(palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]);
    size_t in = 128, out = 0;
    while (out < pixels.size()) {
      uint8_t b = f[in++], count = 1;
      if (b >= 192) count = b & 63, b = f[in++];
      Color c = colours[b];
      for (; count > 0 && out < pixels.size(); --count) pixels[out++] = c;
    }
    benchmark::ClobberMemory();
  }
}

// A movement as the mouse makes it: queued by the frontend and delivered to
// the event routine, which redraws the pointer; back and forth between two
// nearby positions whose squares both cross the end of bank 2 (between
// rows 153 and 154), so that each pass also moves the window.
void RedrawPointer(benchmark::State& state) {
  emu::Machine& machine = StartMachine();
  Present();
  bool there = false;
  for (auto _ : state) {
    there = !there;
    machine.QueueMovement(there ? 308 : 300, there ? 146 : 140);
    machine.DeliverMovements();
  }
}

// The redraw's memory work with nothing else: put the 256 saved pixels
// back, save the 256 under the new place, draw the arrow over them.

void LoadsAndStores768(benchmark::State& state) {
  static uint16_t screen[16 * 16 * 4], saved[256], mask[256], colour[256];
  for (auto _ : state) {
    for (int i = 0; i < 256; ++i) screen[i] = saved[i];                                // put back
    for (int i = 0; i < 256; ++i) saved[i] = screen[i + 256];                          // save
    for (int i = 0; i < 256; ++i) screen[i + 256] = colour[i] | (saved[i] & mask[i]);  // draw
    benchmark::ClobberMemory();
  }
}

const bool registered = [] {
  RegisterRatio("present_vs_memcpy", Present_, Memcpy688128);
  RegisterRatio("putpixel_vs_store", PutPixelPicture, StorePicture);
  RegisterRatio("scalar_store_vs_store", ScalarStorePicture, StorePicture);
  RegisterRatio("putpixel_vs_scalar_store", PutPixelPicture, ScalarStorePicture);
  RegisterRatio("loadpcx_vs_decode", LoadPcxPicture, DecodePicture);
  RegisterRatio("pointer_redraw_vs_stores", RedrawPointer, LoadsAndStores768);
  return true;
}();

}  // namespace
