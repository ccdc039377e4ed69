// The emulated PC's video BIOS: mode set (00h) and VESA functions 4F01h
// and 4F02h (mode 0111h only) and 4F05h (window A's position, in units of
// the granularity set), over 1 MB of video memory seen through the 64 KB
// window at A000h.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <vector>

#include "pc/emu/machine/config.h"
#include "pc/emu/machine/memory_map.h"
#include "pc/emu/machine/page_bytes.h"
#include "pc/emu/machine/remembered.h"
#include "pc/emu/machine/user_side.h"
#include "pc/emu/seam/pc_inline.h"
#include "pc/pc.h"

namespace emu {

class VideoBios {
 public:
  explicit VideoBios(const MachineConfig& config);
  // INT 10h; the frontend (if any) is told of mode changes. 4F01h writes
  // into modeInformation, the 256 bytes at ES:DI (nullptr: none there).
  void Call(Regs& r, Frontend* frontend, uint8_t* modeInformation = nullptr);
  uint16_t Mode() const { return state_->mode; }
  uint16_t Bank() const { return state_->bank; }  // window A's position, as 4F05h set it
  uint32_t WindowStart() const { return state_->bank * config_.vesaGranularityKb * 1024u; }
  const uint32_t& WindowSets() const { return windowSets_; }  // 4F05h calls
  uint32_t ModeSets() const { return modeSets_; }             // 4F02h and 00h calls
  const VideoView& View() const { return view_; }

  // The word at offset of window A, the full way; the window is then
  // remembered for the quick way, unless its last word wraps to the start
  // of video memory (the last bank).
  uint16_t Peek(uint16_t offset);
  void Poke(uint16_t offset, uint16_t value);
  // Host bytes of len bytes of the window from offset on (its position
  // moves them); nullptr where a window near the end reaches past video memory.
  uint8_t* Window(uint32_t offset, uint32_t len) {
    return WindowStart() + offset + len <= VideoBytes ? vram_.data() + WindowStart() + offset : nullptr;
  }
  const WindowAnswer& Answer() const { return state_.answers(); }

 private:
  struct State {
    uint16_t mode = VideoView::TextMode;
    uint16_t bank = 0;
  };
  void ModeInformation(Regs& r, uint8_t* block);
  void SetVesaMode(Regs& r, Frontend* frontend);
  void SetWindow(Regs& r);
  void RememberWindow();

  const MachineConfig& config_;
  PageBytes vram_;
  Remembered<State, WindowAnswer> state_;
  VideoView view_;
  uint32_t windowSets_ = 0, modeSets_ = 0;
};

}  // namespace emu
