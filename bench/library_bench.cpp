// The library's hot paths on the emulated PC, as the programs take them,
// each against the physical limit of the same work on this machine: a
// plain copy, plain stores, a plain decode into memory.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench/ratios.h"
#include "demos/gradients.h"
#include "demos/ring_frame.h"
#include "gfx/circle.h"
#include "gfx/font.h"
#include "gfx/frame.h"
#include "gfx/gfxinit.h"
#include "gfx/pcx.h"
#include "gfx/pointer.h"
#include "pc/emu/frontend/null_frontend.h"
#include "pc/emu/machine/machine.h"

namespace {

FontRecord RingFont;  // ringdemo's

// The emulated PC with graphics started and the mouse pointer shown, in
// the folder of the programs' data files, ringdemo's font loaded.
emu::Machine& StartMachine() {
  static emu::Machine machine{emu::MachineConfig{}};
  static bool started = false;
  if (started) return machine;
  started = true;
  static emu::NullFrontend frontend;
  emu::SwitchOn(machine, &frontend);
  if (chdir(DATA_DIR) != 0) std::perror(DATA_DIR);
  if (LoadFont("fixedsys.pcx", RingFont) != 0)
    std::fprintf(stderr, "benchmarks: fixedsys.pcx did not load\n");
  bool useMouse = true;
  GfxInit(useMouse);
  FillRect(0, 0, 639, 479, 0x1234);
  return machine;
}

// What one run of a work moved on the emulated PC.
struct Moved {
  uint32_t moves = 0;  // XMS moves
  uint64_t bytes = 0;  // the bytes they copied
  uint32_t bankSets = 0;
};

// The second of two runs, so that nothing a first run prepares is counted.
Moved MovedBy(const std::function<void()>& work) {
  emu::Machine& machine = StartMachine();
  work();
  Moved before{machine.xms().Moves(), machine.xms().BytesMoved(), machine.video().WindowSets()};
  work();
  return {machine.xms().Moves() - before.moves, machine.xms().BytesMoved() - before.bytes,
          machine.video().WindowSets() - before.bankSets};
}

// Prints what one run of work moves beside a figure's times:
// <figure>_moves, <figure>_kb_moved and <figure>_bank_sets.
void RegisterMoved(const std::string& figure, std::function<void()> work) {
  RegisterFigure(figure + "_moves", [work] { return std::to_string(MovedBy(work).moves); });
  RegisterFigure(figure + "_kb_moved", [work] {
    char kb[32];
    std::snprintf(kb, sizeof kb, "%.1f", MovedBy(work).bytes / 1024.0);
    return std::string(kb);
  });
  RegisterFigure(figure + "_bank_sets", [work] { return std::to_string(MovedBy(work).bankSets); });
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

// colortest's first picture as the program draws it: its own loop.
void PutPixelPicture(benchmark::State& state) {
  StartMachine();
  for (auto _ : state) DrawGradient(1);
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

// Not a limit but a floor beside one: the least a pixel at a time can
// cost. A path that takes a pixel at a time through a call with a page
// test cannot be vectorised, so this loop has the vectoriser off for it
// alone: the picture's formula as a competent hand writes it for one pixel
// at a time, each channel's level at once (x / 20, x * y / 4800, y / 16,
// the bits Rgb keeps of the arguments), the row's blue once a row, one
// pointer stepping along the picture.
#ifndef __clang__
__attribute__((optimize("no-tree-vectorize")))
#endif
void ScalarStorePicture(benchmark::State& state) {
  static std::vector<uint16_t> pixels(640 * 480);
  for (auto _ : state) {
    uint16_t* out = pixels.data();
    for (uint32_t y = 0; y < 480; ++y) {
      uint32_t blue = y / 16;
#ifdef __clang__
#pragma clang loop vectorize(disable) interleave(disable)
#endif
      for (uint32_t x = 0; x < 640; ++x)
        *out++ = static_cast<uint16_t>((x / 20) << 11 | ((x * y) / 4800) << 5 | blue);
    }
    benchmark::ClobberMemory();
  }
}

// ringdemo's frame at a radius, as the program draws it.
void RingFrameAt(int32_t radius) { DrawRingFrame(radius, RingFont); }

// The slowest and the fastest of ringdemo's frames at the radii from 0 to
// 400 about the centre: each radius's fastest of 3 sweeps of 5 frames, on
// the thread's CPU clock.
struct RingRadii {
  int32_t worst = 0, best = 0;
};
const RingRadii& RingExtremes() {
  static const RingRadii radii = [] {
    StartMachine();
    std::vector<double> fastest(401, 1e30);
    for (int sweep = 0; sweep < 3; ++sweep)
      for (int32_t r = 0; r <= 400; ++r)
        for (int run = 0; run < 5; ++run) {
          timespec start, end;
          clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
          RingFrameAt(r);
          clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
          double ns = (end.tv_sec - start.tv_sec) * 1e9 + (end.tv_nsec - start.tv_nsec);
          if (ns < fastest[r]) fastest[r] = ns;
        }
    RingRadii found;
    for (int32_t r = 0; r <= 400; ++r) {
      if (fastest[r] > fastest[found.worst]) found.worst = r;
      if (fastest[r] < fastest[found.best]) found.best = r;
    }
    return found;
  }();
  return radii;
}

void RingFrameWorst(benchmark::State& state) {
  int32_t r = RingExtremes().worst;
  for (auto _ : state) RingFrameAt(r);
}

// The limit: the frame at its fastest radius, whose circle has the fewest
// pixels on the screen: the clearing, the text and Present every frame
// makes, which no radius goes below.
void RingFrameBest(benchmark::State& state) {
  int32_t r = RingExtremes().best;
  for (auto _ : state) RingFrameAt(r);
}

// The page changes of ringdemo's frame: the moves of its drawing (the text
// and the circle), which moves only to change pages, two a change; the
// most at any radius from 0 to 400.
uint32_t RingFramePageChanges(int32_t radius) {
  StartMachine();
  FillRect(0, 0, 639, 479, 0);
  Moved drawing = MovedBy([radius] {
    DrawText(0, 0, ShortString("r=").AppendDecimal(radius), RingFont, 0xFFFF);
    Circle(319, 239, radius, 0xFFFF);
  });
  Present();
  return drawing.moves / 2;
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
  RegisterMoved("present_vs_memcpy", [] { Present(); });
  RegisterRatio("putpixel_vs_store", PutPixelPicture, StorePicture);
  RegisterRatio("scalar_store_vs_store", ScalarStorePicture, StorePicture);
  RegisterRatio("putpixel_vs_scalar_store", PutPixelPicture, ScalarStorePicture);
  RegisterMoved("putpixel_vs_scalar_store", [] { DrawGradient(1); });
  RegisterRatio("loadpcx_vs_decode", LoadPcxPicture, DecodePicture);
  RegisterMoved("loadpcx_vs_decode", [] {
    ImageRecord image{};
    LoadPcx("pozadi.pcx", image);
    FreeImage(image);
  });
  RegisterRatio("pointer_redraw_vs_stores", RedrawPointer, LoadsAndStores768);
  RegisterMoved("pointer_redraw_vs_stores", [] {
    StartMachine().QueueMovement(308, 146);
    StartMachine().DeliverMovements();
  });
  RegisterRatio("ring_frame_worst_vs_best", RingFrameWorst, RingFrameBest);
  RegisterMoved("ring_frame_worst_vs_best", [] { RingFrameAt(RingExtremes().worst); });
  RegisterMoved("ring_frame_worst_vs_best_limit", [] { RingFrameAt(RingExtremes().best); });
  RegisterFigure("ring_frame_worst_radius", [] { return std::to_string(RingExtremes().worst); });
  RegisterFigure("ring_frame_best_radius", [] { return std::to_string(RingExtremes().best); });
  RegisterFigure("ring_frame_worst_page_changes", [] {
    uint32_t most = 0;
    for (int32_t r = 0; r <= 400; ++r) most = std::max(most, RingFramePageChanges(r));
    return std::to_string(most);
  });
  return true;
}();

}  // namespace
