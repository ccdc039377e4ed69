// The web page's frontend and the page's entry: the screen on the canvas,
// keys, lines, mouse movements and files from the page, console text to its panel.
#include <emscripten.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "pc/emu/frontend/key_pacing.h"
#include "pc/emu/frontend/page_inputs.h"
#include "pc/emu/frontend/pointer_scale.h"
#include "pc/emu/frontend/shown_screen.h"
#include "pc/emu/frontend/snapshot.h"
#include "pc/emu/machine/dos_runtime.h"
#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/power.h"
#include "pc/runtime.h"

// The page side (web/page.js) answers these through the instance's
// Module.page object; waits resolve when the page has input or a new frame.
// clang-format off
EM_JS(void, PageConsoleWrite, (const char* bytes, int length), {
  Module.page.consoleWrite(HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, PageConsoleClear, (), { Module.page.consoleClear(); });
// A frame the same as the one the canvas holds comes without its pixels
// (rgba 0).
EM_JS(void, PageShowFrame, (const uint8_t* rgba, int ownPointer), {
  Module.page.showFrame(rgba ? HEAPU8.subarray(rgba, rgba + 640 * 480 * 4) : null, ownPointer != 0);
});
EM_JS(void, PageTextMode, (), { Module.page.textMode(); });
// Takes the page's next input (page_inputs.h): 0 none, a key (a = ascii,
// b = scan), a mouse movement to canvas pixel (a, b), or a typed line (its
// bytes to text, their count to a).
EM_JS(int, PageTakeInput, (int32_t* a, int32_t* b, char* text, int size), {
  const e = Module.page.takeInput();
  if (!e) return 0;
  if (e.bytes) {
    const n = Math.min(e.bytes.length, size);
    HEAPU8.set(e.bytes.subarray(0, n), text);
    HEAP32[a >> 2] = n;
  } else {
    HEAP32[a >> 2] = e.a;
    HEAP32[b >> 2] = e.b;
  }
  return e.kind;
});
// The program starts to wait for a key or a line; then it sleeps
// until the page has input.
EM_JS(void, PageWaiting, (int kind), { Module.page.waiting(kind); });
EM_ASYNC_JS(void, PageWaitInput, (), { await Module.page.waitInput(); });
EM_ASYNC_JS(void, PageNextFrame, (), { await Module.page.nextFrame(); });
// Sleeps ms, or less when the page has input.
EM_ASYNC_JS(void, PageRest, (int ms), { await Module.page.rest(ms); });
// clang-format on

namespace emu {
namespace {

constexpr double FrameMs = 17;  // longer than a whole retrace period (retrace.cpp)

// The page's clock (the one the frontend reads everywhere) as the pacing's
// time points.
KeyPacing::Clock::time_point PacingNow() {
  return KeyPacing::Clock::time_point(std::chrono::duration_cast<KeyPacing::Clock::duration>(
      std::chrono::duration<double, std::milli>(emscripten_get_now())));
}

class WebFrontend : public Frontend {
 public:
  WebFrontend() : start_(emscripten_get_now()), rgba_(VideoView::Width * VideoView::Height * 4, 0xFF) {}

  void ConsoleWrite(const std::string& bytes) override {
    PageConsoleWrite(bytes.data(), static_cast<int>(bytes.size()));
  }
  void ConsoleClear() override { PageConsoleClear(); }

  Key WaitKey() override {
    ShowFrame();
    PageWaiting(KeyInput);
    for (;;) {
      Take(KeyInput);
      if (!keys_.empty()) break;
      ShowMovedFrame();
      PageWaitInput();
    }
    Key key = keys_.front();
    keys_.erase(keys_.begin());
    return key;
  }

  // A program that polls for keys draws between the polls: each poll shows
  // the frame it drew and gives the browser its turn, at the display's
  // pace, or as the window paces it (KeyPacing) while nothing happens: a
  // few answers a second until a key, a movement or a new picture.
  bool KeyWaiting() override {
    Take(AnyPageInput);
    if (!keys_.empty()) return true;
    ShowFrame();
    KeyPacing::Clock::time_point now = PacingNow();
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(pacing_.NoKeyAnswerAt(lastNoKey_, now) - now);
    if (left > KeyPacing::FramePeriod)
      PageRest(static_cast<int>(left.count()));
    else
      PageNextFrame();
    Take(AnyPageInput);
    lastNoKey_ = PacingNow();
    return !keys_.empty();
  }

  std::string ReadLine() override {
    ShowFrame();
    PageWaiting(LineInput);
    for (;;) {
      if (Take(LineInput)) break;
      ShowMovedFrame();
      PageWaitInput();
    }
    ConsoleWrite(line_ + "\n");  // the console shows what was typed
    return line_;
  }

  void ModeChanged(uint16_t mode) override {
    shown_.Forget();  // a guard: the canvas is cleared, or a new screen comes
    if (mode != VideoView::HighColorMode) PageTextMode();
  }

  // Called at every retrace read, between frames: a complete frame to show,
  // with the browser's turn, when the read ends a retrace (a Present's copy
  // is done: its frame is painted before the program goes on) or when a
  // frame's time has passed since the last turn. After that turn the program
  // reads the clock for a whole frame's time, so a wait for the retrace
  // always meets it (the turns follow the display's own refresh and could
  // keep missing it). The read that gave the turn answers from before it,
  // so a copy may then begin just past the blanking: the canvas changes
  // only at turns, so no half-copied frame is painted.
  void WholeFrame(bool retraceEnded) override {
    if (!retraceEnded && emscripten_get_now() - lastFrame_ < FrameMs) return;
    ShowFrame();
    PageNextFrame();
    lastFrame_ = emscripten_get_now();
  }

  uint64_t ClockMicros() override { return static_cast<uint64_t>((emscripten_get_now() - start_) * 1000); }

 private:
  // Gathers the page's input; mouse movements reach the driver at once, and
  // their redraws are shown with the next frame.
  // With want = LineInput, true when a line was taken (into line_).
  bool Take(int want) {
    int32_t a = 0, b = 0;
    char text[256];
    for (;;) {
      int kind = want == LineInput || keys_.empty() ? PageTakeInput(&a, &b, text, sizeof text) : 0;
      if (kind == 0) break;
      if (kind == KeyInput) keys_.push_back(Key{static_cast<uint8_t>(a), static_cast<uint8_t>(b)});
      if (kind == MouseInput) MoveMouse(a, b);
      if (kind == LineInput && want == LineInput) {
        line_.assign(text, static_cast<size_t>(a));
        return true;
      }
    }
    return false;
  }

  void MoveMouse(int32_t x, int32_t y) {
    MachineInput::MouseRange range = input().Range();
    input().QueueMovement(ScaleToRange(x, VideoView::Width, range.lowX, range.highX),
                          ScaleToRange(y, VideoView::Height, range.lowY, range.highY));
    input().DeliverMovements();
    moved_ = true;
    pacing_.Happened(PacingNow());
  }

  // A wait shows what the movements taken during it drew, once per wake.
  void ShowMovedFrame() {
    if (moved_) ShowFrame();
  }

  // Hands the screen to the page: once per frame shown, converted only when
  // it differs from the one the canvas holds (a program that redraws the
  // same picture every frame costs no conversion and no painting).
  void ShowFrame() {
    moved_ = false;
    lastFrame_ = emscripten_get_now();
    const VideoView& screen = video();
    if (screen.Mode() != VideoView::HighColorMode) {
      pacing_.Happened(PacingNow());  // no picture is watched in text mode
      return;
    }
    const uint8_t* rgba = nullptr;
    if (shown_.Take(screen.Memory())) {
      pacing_.Happened(PacingNow());
      uint8_t* out = rgba_.data();
      for (uint32_t y = 0; y < VideoView::Height; ++y)
        for (uint32_t x = 0; x < VideoView::Width; ++x, out += 4) Widen565(screen.Pixel(x, y), out);
      rgba = rgba_.data();
    }
    PageShowFrame(rgba, input().HandlerInstalled() ? 1 : 0);
  }

  double start_;
  double lastFrame_ = 0;
  bool moved_ = false;         // movements redrew the pointer since the last frame shown
  std::vector<uint8_t> rgba_;  // alpha stays opaque
  ShownScreen shown_;          // the screen the canvas holds
  std::vector<Key> keys_;
  std::string line_;
  KeyPacing pacing_;
  KeyPacing::Clock::time_point lastNoKey_;  // when a key test last answered "no key"
};

}  // namespace

// Files the page hands over before main has made its machine, which takes
// them there.
using GivenFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;
GivenFiles& FilesBeforeTheMachine() {
  static GivenFiles files;
  return files;
}

// The page hands over the data files and the user's pictures this way: the
// data before main starts the program, a picture for pixo also later.
extern "C" EMSCRIPTEN_KEEPALIVE void WebAddFile(const char* name, const uint8_t* bytes, int length) {
  std::vector<uint8_t> file(bytes, bytes + length);
  if (Machine* machine = CurrentMachine())
    machine->dos().GiveFile(name, file);
  else
    FilesBeforeTheMachine().emplace_back(name, std::move(file));
}

}  // namespace emu

int PcProgramMain();  // the program's own main, renamed for the web build

// The page's entry: the machine with the settings of the address (given as
// the environment) and the files handed over, this frontend, and the
// program on them. A page has no terminal and no signals to look after.
int main() {
  emu::MachineConfig config = emu::ConfigFromEnvironment();
  static emu::Machine machine(config);
  for (auto& [name, bytes] : emu::FilesBeforeTheMachine()) machine.dos().GiveFile(name, bytes);
  emu::FilesBeforeTheMachine().clear();
  emu::SwitchOn(machine, new emu::WebFrontend());
  Halt(static_cast<uint8_t>(PcProgramMain()));
}
