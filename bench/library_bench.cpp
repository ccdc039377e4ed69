// The library's hot paths on the emulated PC, each against the physical
// limit of the same work on this machine: a plain copy, plain stores, a
// plain decode into memory.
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
#include "pc/emu/machine/dos_runtime.h"
#include "pc/emu/machine/machine.h"

namespace {

// The emulated PC with graphics started and the mouse pointer shown.
void StartMachine() {
  static bool started = false;
  if (started) return;
  started = true;
  static emu::Machine machine{emu::MachineConfig{}};
  static emu::NullFrontend frontend;
  emu::SwitchOn(machine, &frontend);
  bool useMouse = true;
  GfxInit(useMouse);
  FillRect(0, 0, 639, 479, 0x1234);
}

void Present_(benchmark::State& state) {
  StartMachine();
  for (auto _ : state) Present();
}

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

void StorePicture(benchmark::State& state) {
  static std::vector<uint16_t> pixels(640 * 480);
  for (auto _ : state) {
    for (uint32_t y = 0; y < 480; ++y)
      for (uint32_t x = 0; x < 640; ++x) pixels[y * 640 + x] = Gradient(x, y, PlainRgb);
    benchmark::ClobberMemory();
  }
}

const std::vector<uint8_t>& Background() {
  static std::vector<uint8_t> bytes = [] {
    std::ifstream in(DATA_DIR "/pozadi.pcx", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

void LoadPcxPicture(benchmark::State& state) {
  StartMachine();
  emu::SetVirtualFile("pozadi.pcx", Background());
  for (auto _ : state) {
    ImageRecord image{};
    LoadPcx("pozadi.pcx", image);
    FreeImage(image);
  }
}

// The same picture decoded by plain code straight into memory.
void DecodePicture(benchmark::State& state) {
  static std::vector<uint16_t> pixels(640 * 480);
  const std::vector<uint8_t>& f = Background();
  for (auto _ : state) {
    const uint8_t* palette = f.data() + f.size() - 768;
    size_t in = 128, out = 0;
    while (out < pixels.size()) {
      uint8_t b = f[in++], count = 1;
      if (b >= 192) count = b & 63, b = f[in++];
      const uint8_t* rgb = palette + b * 3;
      Color c = PlainRgb(rgb[0], rgb[1], rgb[2]);
      for (; count > 0 && out < pixels.size(); --count) pixels[out++] = c;
    }
    benchmark::ClobberMemory();
  }
}

void RedrawPointer(benchmark::State& state) {
  StartMachine();
  Present();
  for (auto _ : state) RefreshPointer();
}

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
  RegisterRatio("loadpcx_vs_decode", LoadPcxPicture, DecodePicture);
  RegisterRatio("pointer_redraw_vs_stores", RedrawPointer, LoadsAndStores768);
  return true;
}();

}  // namespace
