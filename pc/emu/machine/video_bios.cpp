// The emulated PC's video BIOS: mode set (00h) and VESA functions 4F01h
// and 4F02h (mode 0111h only) and 4F05h (window A's position).
#include "pc/emu/machine/video_bios.h"

#include <algorithm>
#include <cstring>

#include "pc/emu/machine/memory_map.h"

namespace emu {
namespace {
constexpr uint16_t VesaHighColor = VideoView::HighColorMode;
// Video memory is 1 MB: a word at the very end wraps to its start.
constexpr uint32_t VideoMask = VideoBytes - 1;

void PutWord(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// Mode 0111h's information block: window A as configured, window B absent.
void FillModeInformation(const MachineConfig& config, uint8_t* block) {
  std::fill(block, block + 256, 0);
  PutWord(block + 0, 0x001B);                    // supported, extra information, colour, graphics
  block[2] = config.vesaReadOnly ? 0x03 : 0x07;  // window A: present, readable, writable
  PutWord(block + 4, config.vesaGranularityKb);  // granularity in KB
  PutWord(block + 6, config.vesaWindowKb);       // window size in KB
  PutWord(block + 8, config.vesaSegment);        // window A's segment
  PutWord(block + 16, config.vesaLineBytes);     // bytes per line
  PutWord(block + 18, 640);                      // width
  PutWord(block + 20, 480);                      // height
  block[22] = 8, block[23] = 16, block[24] = 1;  // character cell 8 x 16, one plane
  block[25] = 16, block[26] = 1, block[27] = 6;  // 16 bits a pixel, one bank, direct colour
  block[31] = 5, block[32] = 11, block[33] = 6, block[34] = 5, block[35] = 5;  // 5:6:5 red, green, blue
}
}  // namespace

VideoBios::VideoBios(const MachineConfig& config)
    : config_(config), vram_(VideoBytes), view_(vram_.data(), state_->mode) {}

void VideoBios::Call(Regs& r, Frontend* frontend, uint8_t* modeInformation) {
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
  if (r.al() == 0x01) return ModeInformation(r, modeInformation);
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

void VideoBios::ModeInformation(Regs& r, uint8_t* block) {
  if (config_.vesa == VesaSupport::Refuse || !config_.vesaModeInformation || r.cx != VesaHighColor ||
      block == nullptr) {
    r.ax = 0x014F;
    return;
  }
  FillModeInformation(config_, block);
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
  if (static_cast<uint32_t>(r.dx) * config_.vesaGranularityKb * 1024 >= VideoBytes) {
    r.ax = 0x014F;
    return;
  }
  state_.Change([&](State& s) { s.bank = r.dx; });
  RememberWindow();  // the redraw takes the window once per run after a bank set
  r.ax = 0x004F;
}

uint16_t VideoBios::Peek(uint16_t offset) {
  RememberWindow();
  uint32_t at = WindowStart() + offset;
  return static_cast<uint16_t>(vram_.data()[at & VideoMask] | (vram_.data()[(at + 1) & VideoMask] << 8));
}

void VideoBios::Poke(uint16_t offset, uint16_t value) {
  RememberWindow();
  uint32_t at = WindowStart() + offset;
  vram_.data()[at & VideoMask] = static_cast<uint8_t>(value);
  vram_.data()[(at + 1) & VideoMask] = static_cast<uint8_t>(value >> 8);
}

void VideoBios::RememberWindow() {
  state_.answers().bytes = Window(0, BankBytes + 1);  // none where the last word wraps
}

}  // namespace emu
