// The emulated PC's video BIOS: mode set (00h) and VESA functions 4F02h
// (mode 0111h only) and 4F05h (the bank of window A).
#include "pc/emu/machine/video_bios.h"

#include <cstring>

#include "pc/emu/machine/memory_map.h"

namespace emu {
namespace {
constexpr uint16_t VesaHighColor = VideoView::HighColorMode;
// Video memory is 1 MB: a word at the very end wraps to its start.
constexpr uint32_t VideoMask = VideoBytes - 1;
}  // namespace

VideoBios::VideoBios(const MachineConfig& config)
    : config_(config), vram_(VideoBytes), view_(vram_.data(), state_->mode) {}

void VideoBios::Call(Regs& r, Frontend* frontend) {
  if (r.ah() == 0x00) {
    ++modeSets_;
    if (frontend && Mode() == VesaHighColor) frontend->LeavingGraphics();
    state_.Change([&](State& s) { s.mode = r.al(); });
    std::memset(vram_.data(), 0, vram_.size());
    if (frontend) frontend->ModeChanged(Mode());
    return;
  }
  if (r.ah() != 0x4F) return;
  if (r.al() == 0x02) ++modeSets_;
  if (config_.vesa == VesaSupport::Off) return;  // no VESA BIOS: AX unchanged
  if (r.al() == 0x02) return SetVesaMode(r, frontend);
  if (r.al() == 0x05) return SetWindow(r);
  r.ax = 0x014F;
}

void VideoBios::SetVesaMode(Regs& r, Frontend* frontend) {
  if (config_.vesa == VesaSupport::Refuse || (r.bx & 0x3FFF) != VesaHighColor) {
    r.ax = 0x014F;
    return;
  }
  state_.Change([](State& s) {
    s.mode = VesaHighColor;
    s.bank = 0;
  });
  if ((r.bx & 0x8000) == 0) std::memset(vram_.data(), 0, vram_.size());
  if (frontend) frontend->ModeChanged(Mode());
  r.ax = 0x004F;
}

void VideoBios::SetWindow(Regs& r) {
  ++windowSets_;
  uint8_t subfunction = static_cast<uint8_t>(r.bx >> 8);
  uint8_t window = r.bl();
  if (window != 0) {
    r.ax = 0x014F;
    return;
  }
  if (subfunction == 1) {
    r.dx = Bank();
    r.ax = 0x004F;
    return;
  }
  if (static_cast<uint32_t>(r.dx) * BankBytes >= VideoBytes) {
    r.ax = 0x014F;
    return;
  }
  state_.Change([&](State& s) { s.bank = r.dx; });
  r.ax = 0x004F;
}

uint16_t VideoBios::Peek(uint16_t offset) {
  RememberWindow();
  uint32_t at = static_cast<uint32_t>(Bank()) * BankBytes + offset;
  return static_cast<uint16_t>(vram_.data()[at & VideoMask] | (vram_.data()[(at + 1) & VideoMask] << 8));
}

void VideoBios::Poke(uint16_t offset, uint16_t value) {
  RememberWindow();
  uint32_t at = static_cast<uint32_t>(Bank()) * BankBytes + offset;
  vram_.data()[at & VideoMask] = static_cast<uint8_t>(value);
  vram_.data()[(at + 1) & VideoMask] = static_cast<uint8_t>(value >> 8);
}

void VideoBios::RememberWindow() {
  bool whole = (static_cast<uint32_t>(Bank()) + 1) * BankBytes < VideoBytes;
  state_.answers().bytes = whole ? Window(0) : nullptr;
}

}  // namespace emu
