// The window frontend: video memory shown in an SDL2 window while a
// graphics mode is set, keys and mouse from the window, console text and
// lines on the terminal, key waits in text mode from the raw terminal.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <string>

#include "pc/emu/frontend/key_pacing.h"
#include "pc/emu/frontend/keymap.h"
#include "pc/emu/frontend/pointer_scale.h"
#include "pc/emu/frontend/shown_screen.h"
#include "pc/emu/frontend/snapshot.h"
#include "pc/emu/frontend/terminal.h"
#include "pc/emu/frontend/window.h"
#include "pc/emu/frontend/window_setup.h"
#include "pc/emu/machine/dos_names.h"
#include "pc/emu/machine/power.h"
#include "pc/emu/machine/shown_bytes.h"
#include "pc/emu/machine/stop_signals.h"

namespace emu {
namespace {

constexpr int ScreenW = VideoView::Width, ScreenH = VideoView::Height;
constexpr auto FramePeriod = KeyPacing::FramePeriod;
constexpr int WaitSliceMs = 10;  // a key wait looks at the window and the stop flag this often

class WindowFrontend : public Frontend {
 public:
  explicit WindowFrontend(const WindowSettings& settings) : settings_(settings), start_(Clock::now()) {}
  ~WindowFrontend() override { CloseWindow(); }

  void ConsoleWrite(const std::string& bytes) override {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
    if (bytes.find('\n') != std::string::npos) TellMissingFile();
  }
  // Only a terminal is cleared: a console sent to a file or a pipe keeps
  // the program's text alone.
  void ConsoleClear() override {
    if (isatty(STDOUT_FILENO)) ConsoleWrite("\x1b[2J\x1b[H");
  }
  Key WaitKey() override {
    while (keys_.empty()) {
      if (window_ == nullptr && terminal_.ended()) InputEnded();
      Poll(WaitSliceMs);
    }
    Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  // A program that tests for keys in a loop is paced (KeyPacing): at most
  // one "no key" answer per frame, the rest of the frame spent waiting, and
  // fewer while nothing happens in the window. The wait looks at the
  // window every slice.
  bool KeyWaiting() override {
    Poll(0);
    if (window_ == nullptr) pacing_.Happened(Clock::now());  // no picture is watched in text mode
    for (;;) {
      Clock::time_point now = Clock::now(), answer = pacing_.NoKeyAnswerAt(lastNoKey_, now);
      if (!keys_.empty()) return true;
      if (now >= answer) break;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(answer - now).count();
      Poll(std::min(WaitSliceMs, static_cast<int>(left) + 1));
    }
    lastNoKey_ = Clock::now();
    return false;
  }
  std::string ReadLine() override {
    Show();
    terminal_.Unread(terminalKeys_.TakePending());  // key bytes typed ahead belong to the line
    std::string line;
    if (!terminal_.ReadLine(line)) InputEnded();
    return line;
  }
  void ModeChanged(uint16_t mode) override {
    if (mode == VideoView::HighColorMode)
      OpenWindow();
    else
      CloseWindow();
  }
  // Shown as a display shows it, when the retrace ends: after the copy of
  // a Present that waits for the retrace, before the program goes on.
  void WholeFrame(bool retraceEnded) override {
    if (window_ == nullptr || !retraceEnded) return;
    PumpWindow();
    Show();
  }
  // Said after the program's own line about it (the next line it ends).
  // A missing folder on the way is named itself, in the folder it was looked for in.
  // A name starting with ~ was looked for in a folder called ~, not at home.
  void FileMissing(const std::string& name) override {
    MissingEntry missing = WhatIsMissing(name);
    if (missing.name.empty()) return;  // there by now
    char full[PATH_MAX];
    std::string folder = realpath(missing.folder.c_str(), full) != nullptr ? full : missing.folder;
    missingFile_ = std::string("pc: there is no ") + (missing.isFolder ? "folder " : "file ") +
                   ShownBytes(missing.name) + " in " + ShownBytes(folder);
    missingFile_ += name[0] == '~' ? " (~ is not expanded)\n" : "\n";
  }
  uint64_t ClockMicros() override {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count());
  }
  void Shutdown() override {
    CloseWindow();
    terminal_.Normal();
    TellMissingFile();
  }
  void Stopped() override {
    terminal_.EndTypedLine();
    Shutdown();
  }

 private:
  typedef std::chrono::steady_clock Clock;

  void OpenWindow() {
    if (window_ != nullptr) return;
    int scale = WindowScale(settings_.scale);
    std::string title = settings_.program + " (F12: screenshot, Alt+Enter: full screen)";
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenW * scale,
                               ScreenH * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) CannotOpenWindow();
    WatchWindow(window_);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) CannotOpenWindow();
    // Only now: a renderer may make its window anew, without these.
    SDL_SetWindowMinimumSize(window_, ScreenW, ScreenH);
    LeavePlacementToManager(window_);
    SDL_ShowWindow(window_);
    SDL_RenderSetLogicalSize(renderer_, ScreenW, ScreenH);  // letterboxed at whole multiples
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, ScreenW, ScreenH);
    if (texture_ == nullptr) CannotOpenWindow();
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // to see the X server destroy the window
    if (terminal_.interactive() && !toldKeys_) {
      std::fprintf(stderr, "pc: keys may be typed in the window or in this terminal\n");
      toldKeys_ = true;
    }
    shown_.Forget();
    Show();
  }

  // A window, renderer or texture SDL could not make: the server may have
  // gone meanwhile, which is its own line. The blocks the program holds
  // are not what went wrong.
  [[noreturn]] void CannotOpenWindow() {
    EndIfXServerLost();
    std::fprintf(stderr, "pc: cannot open a window: %s\n", SDL_GetError());
    PowerOff(2, RunEnd::FrontendFailed);
  }

  void CloseWindow() {
    if (window_ == nullptr) return;
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    fullScreen_ = false;
  }

  // The screen from video memory (the visible 614400 bytes of mode 0111h),
  // uploaded only when it changed and drawn again only when needed.
  void Show() {
    if (window_ == nullptr) return;
    if (WindowGone()) SwitchOff(false);
    bool changed = shown_.Take(video().Memory());
    if (changed) {
      pacing_.Happened(Clock::now());
      SDL_UpdateTexture(texture_, nullptr, shown_.Data(), VideoView::Pitch);
    }
    if (changed || redraw_) {
      SDL_RenderClear(renderer_);
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_RenderPresent(renderer_);
      redraw_ = false;
    }
    lastShown_ = Clock::now();
  }

  // Gathers input from the window and the terminal; waits up to timeoutMs.
  void Poll(int timeoutMs) {
    CheckStop();
    if (window_ != nullptr) {
      PumpWindow();
      input().DeliverMovements();  // also while the program waits for a key
      if (Clock::now() - lastShown_ >= FramePeriod || redraw_) Show();
    }
    terminal_.Raw();
    std::string typed = terminal_.ReadAvailable(keys_.empty() ? timeoutMs : 0);
    terminalKeys_.Add(typed, Clock::now(), keys_);
  }

  void PumpWindow() {
    SDL_Event e;
    while (window_ != nullptr && SDL_PollEvent(&e)) Handle(e);
  }

  void Handle(const SDL_Event& e) {
    Key key;
    switch (e.type) {
      case SDL_QUIT:
        SwitchOff();
      case SDL_SYSWMEVENT:
        if (e.syswm.msg->subsystem == SDL_SYSWM_X11 && e.syswm.msg->msg.x11.event.type == DestroyNotify)
          SwitchOff(false);
        break;
      case SDL_WINDOWEVENT:
        redraw_ = true;  // exposed, resized, restored: the picture is drawn again
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) KeepMinimumSize(e.window.data1, e.window.data2);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))
          ToggleFullScreen();
        else if (e.key.keysym.sym == SDLK_F12)
          SaveScreenshot();
        else if (e.key.keysym.sym == SDLK_c && (e.key.keysym.mod & KMOD_CTRL))
          raise(SIGINT);  // as the terminal's Ctrl+C: the run stops by the signal
        else if (MapSdlKey(e.key.keysym.sym, key))
          keys_.push_back(key);
        break;
      case SDL_TEXTINPUT:
        if (MapSdlText(e.text.text, key)) keys_.push_back(key);
        break;
      case SDL_MOUSEMOTION: {
        pacing_.Happened(Clock::now());
        MachineInput::MouseRange range = input().Range();
        input().QueueMovement(ScaleToRange(e.motion.x, ScreenW, range.lowX, range.highX),
                              ScaleToRange(e.motion.y, ScreenH, range.lowY, range.highY));
        break;
      }
      default:
        break;
    }
  }

  // Full screen and back to the window as it was, maximised or not. A
  // window manager does the full screen on SDL's request; without one
  // nobody would, so the window covers the desktop itself.
  void ToggleFullScreen() {
    if (!fullScreen_) {
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      maximized_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
      managed_ = WindowManaged(window_);
    }
    fullScreen_ = !fullScreen_;
    SDL_Rect place = windowed_;
    if (!fullScreen_ && managed_ && maximized_) {
      SDL_SetWindowFullscreen(window_, 0);
      SDL_MaximizeWindow(window_);
    } else if (managed_) {
      SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      if (!fullScreen_)
        SDL_SetWindowSize(window_, place.w, place.h), SDL_SetWindowPosition(window_, place.x, place.y);
    } else {
      if (fullScreen_) SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &place);
      SDL_SetWindowPosition(window_, place.x, place.y);
      SDL_SetWindowSize(window_, place.w, place.h);
    }
    redraw_ = true;
  }

  // A window manager holds the window to its minimum size; without one, a
  // client that resizes it below gets it back at the minimum.
  void KeepMinimumSize(int width, int height) {
    if (fullScreen_ || (width >= ScreenW && height >= ScreenH) || WindowManaged(window_)) return;
    SDL_SetWindowSize(window_, std::max(width, ScreenW), std::max(height, ScreenH));
  }

  // Made whole under a temporary name, the screenshot takes the first free
  // number: a name in use, even a dangling symlink or another run's new
  // screenshot, is skipped and never written through.
  void SaveScreenshot() {
    std::string folder = settings_.screenshotFolder;
    char full[PATH_MAX];
    if (realpath(folder.c_str(), full) != nullptr) folder = full;
    auto numbered = [&](int n) {
      char name[32];
      std::snprintf(name, sizeof name, "-%04d.png", n);
      return folder + "/" + settings_.program + name;
    };
    std::string path = numbered(1);
    NewFile file(path);
    std::string why = WriteScreenPng(file, video());
    for (int n = 1; why.empty() && n < 10000; ++n) {
      path = numbered(n);
      if (file.Name(path, NewFile::InUse::Keep)) {
        std::fprintf(stderr, "pc: screenshot %s\n", ShownBytes(path).c_str());
        return;
      }
      if (!file.NameInUse()) why = file.error();
    }
    if (why.empty()) why = file.error();  // every number is taken
    std::fprintf(stderr, "pc: cannot write the screenshot %s: %s\n", ShownBytes(path).c_str(), why.c_str());
  }

  void TellMissingFile() {
    std::fputs(missingFile_.c_str(), stderr);
    missingFile_.clear();
  }

  [[noreturn]] void InputEnded() {
    std::fprintf(stderr, "pc: the console's input has ended\n");
    PowerOff(3);
  }

  // Closing the window is switching the machine off: no more program. A
  // window the X server destroyed is not closed again (SDL would wait for
  // its unmapping forever).
  [[noreturn]] void SwitchOff(bool closeWindow = true) {
    if (closeWindow) CloseWindow();
    terminal_.Normal();
    std::fflush(stdout);
    std::_Exit(0);
  }

  WindowSettings settings_;
  Clock::time_point start_, lastShown_, lastNoKey_;
  KeyPacing pacing_;
  Terminal terminal_;
  std::deque<Key> keys_;
  TerminalKeys terminalKeys_;
  std::string missingFile_;  // the line about a missing file, not yet said
  ShownScreen shown_;        // the picture last uploaded
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool redraw_ = false, fullScreen_ = false, toldKeys_ = false;
  SDL_Rect windowed_{0, 0, ScreenW, ScreenH};  // the window's place before full screen
  bool maximized_ = false, managed_ = false;
};

}  // namespace

Frontend* StartWindowFrontend(const char* programPath) {
  WindowSettings settings = WindowSettingsFromEnvironment(programPath);
  // The frontend's terminal first: the display's fault net goes over the
  // terminal's fault handlers and passes other faults on to them.
  Frontend* frontend = new WindowFrontend(settings);
  OpenDisplay(settings.program);
  return frontend;
}

}  // namespace emu
