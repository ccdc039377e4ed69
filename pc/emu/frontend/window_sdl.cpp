// The window frontend: video memory shown in an SDL2 window while a
// graphics mode is set, keys and mouse from the window, console text and
// lines on the terminal, key waits in text mode from the raw terminal.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "pc/emu/frontend/keymap.h"
#include "pc/emu/frontend/snapshot.h"
#include "pc/emu/frontend/terminal.h"
#include "pc/emu/frontend/window.h"
#include "pc/emu/machine/power.h"

namespace emu {
namespace {

class WindowFrontend : public Frontend {
 public:
  explicit WindowFrontend(std::string title) : title_(std::move(title)), start_(Clock::now()) { wantsTicks = true; }
  ~WindowFrontend() override { CloseWindow(); }

  void ConsoleWrite(const std::string& bytes) override {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
  }
  void ConsoleClear() override {
    if (terminal_.interactive()) ConsoleWrite("\x1b[2J\x1b[H");
  }
  Key WaitKey() override {
    while (keys_.empty()) Poll(10);
    Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool KeyWaiting() override {
    Poll(0);
    return !keys_.empty();
  }
  std::string ReadLine() override {
    std::string line;
    if (!terminal_.ReadLine(line)) {
      std::fprintf(stderr, "pc: the console's input has ended\n");
      PowerOff(0);
    }
    return line;
  }
  void ModeChanged(uint16_t mode) override {
    if (mode == VideoView::HighColorMode) OpenWindow();
    else CloseWindow();
  }
  void Tick() override {
    if (window_ == nullptr) return;
    if (++ticks_ % 256 != 0) return;  // the clock is read now and then only
    if (Clock::now() - lastFrame_ >= std::chrono::milliseconds(16)) Poll(0);
  }
  uint64_t ClockMicros() override {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count());
  }
  void Shutdown() override {
    CloseWindow();
    terminal_.Normal();
  }

 private:
  typedef std::chrono::steady_clock Clock;

  void OpenWindow() {
    if (window_ != nullptr) return;
    int scale = 1;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) scale = std::max(1, std::min((desktop.w - 40) / 640, (desktop.h - 80) / 480));
    if (const char* s = std::getenv("PC_SCALE")) scale = std::max(1, std::atoi(s));
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale, 480 * scale, 0);
    if (window_ == nullptr) {
      std::fprintf(stderr, "pc: cannot open a window: %s\n", SDL_GetError());
      PowerOff(2);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    SDL_RenderSetLogicalSize(renderer_, 640, 480);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 640, 480);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    Refresh();
  }

  void CloseWindow() {
    if (window_ == nullptr) return;
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }

  // The screen from video memory: the visible 614400 bytes of mode 0111h.
  void Refresh() {
    SDL_UpdateTexture(texture_, nullptr, video().Memory(), VideoView::Pitch);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    lastFrame_ = Clock::now();
  }

  // Gathers input from the window and the terminal; waits up to timeoutMs.
  void Poll(int timeoutMs) {
    if (window_ != nullptr) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) Handle(e);
      input().DeliverMovements();  // also while the program waits for a key
      if (Clock::now() - lastFrame_ >= std::chrono::milliseconds(16)) Refresh();
    }
    terminal_.Raw();
    pending_ += terminal_.ReadAvailable(keys_.empty() ? timeoutMs : 0);
    Key key;
    size_t used;
    while ((used = DecodeTerminalKey(pending_, timeoutMs > 0 && pending_.size() < 6, key)) > 0) {
      keys_.push_back(key);
      pending_.erase(0, used);
    }
  }

  void Handle(const SDL_Event& e) {
    Key key;
    switch (e.type) {
      case SDL_QUIT:
        SwitchOff();
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
          fullScreen_ = !fullScreen_;
          SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        } else if (e.key.keysym.sym == SDLK_F12) {
          SaveScreenshot();
        } else if (MapSdlKey(e.key.keysym.sym, key)) {
          keys_.push_back(key);
        }
        break;
      case SDL_TEXTINPUT:
        if (MapSdlText(e.text.text, key)) keys_.push_back(key);
        break;
      case SDL_MOUSEMOTION: {
        MachineInput::MouseRange range = input().Range();
        input().QueueMovement(ScaleToRange(e.motion.x, 640, range.lowX, range.highX),
                              ScaleToRange(e.motion.y, 480, range.lowY, range.highY));
        break;
      }
      default:
        break;
    }
  }

  void SaveScreenshot() {
    char name[64];
    for (int n = 1; n < 10000; ++n) {
      std::snprintf(name, sizeof name, "%s-%04d.png", title_.c_str(), n);
      if (std::FILE* f = std::fopen(name, "rb")) {
        std::fclose(f);
        continue;
      }
      if (WritePng(name, ScreenPixels(video()), 640, 480)) std::fprintf(stderr, "pc: screenshot %s\n", name);
      return;
    }
  }

  // Closing the window is switching the machine off: no more program.
  [[noreturn]] void SwitchOff() {
    CloseWindow();
    terminal_.Normal();
    std::fflush(stdout);
    std::_Exit(0);
  }

  std::string title_;
  Clock::time_point start_, lastFrame_;
  Terminal terminal_;
  std::deque<Key> keys_;
  std::string pending_;  // terminal bytes not yet decoded
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool fullScreen_ = false;
  uint32_t ticks_ = 0;
};

}  // namespace

Frontend* StartWindowFrontend(const char* programPath) {
  const char* slash = std::strrchr(programPath, '/');
  std::string title = slash ? slash + 1 : programPath;
  // Without a desktop SDL may fall back to drivers that show nothing
  // (offscreen, a bare console); those count as no display unless asked for.
  bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  bool desktop = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
  if ((!chosen && !desktop) || SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "%s: no display to open a window on; set PC_SCRIPT=<script file> for a headless run\n",
                 title.c_str());
    std::exit(2);
  }
  std::atexit(SDL_Quit);
  return new WindowFrontend(title);
}

}  // namespace emu
