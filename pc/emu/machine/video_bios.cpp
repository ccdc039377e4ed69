// The emulated PC's video BIOS: mode set (00h) and VESA functions 4F02h
// (mode 0111h only) and 4F05h (the bank of window A).
#include <algorithm>

#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/memory_map.h"
#include "pc/pc.h"

namespace emu {
namespace {
constexpr uint16_t VesaHighColor = VideoView::HighColorMode;
}  // namespace

void Machine::VideoBios(Regs& r) {
  if (r.ah() == 0x00) {
    ++modeSets;
    if (frontend_ && mode == VesaHighColor) frontend_->LeavingGraphics();
    mode = r.al();
    std::fill(vram.begin(), vram.end(), 0);
    if (frontend_) frontend_->ModeChanged(mode);
    return;
  }
  if (r.ah() != 0x4F) return;
  if (r.al() == 0x02) ++modeSets;
  if (config_.vesa == VesaSupport::Off) return;  // no VESA BIOS: AX unchanged
  if (r.al() == 0x02) {
    if (config_.vesa == VesaSupport::Refuse || (r.bx & 0x3FFF) != VesaHighColor) {
      r.ax = 0x014F;
      return;
    }
    mode = VesaHighColor;
    bank = 0;
    if ((r.bx & 0x8000) == 0) std::fill(vram.begin(), vram.end(), 0);
    if (frontend_) frontend_->ModeChanged(mode);
    r.ax = 0x004F;
    return;
  }
  if (r.al() == 0x05) {
    ++windowSets;
    uint8_t subfunction = static_cast<uint8_t>(r.bx >> 8);
    uint8_t window = r.bl();
    if (window != 0) {
      r.ax = 0x014F;
      return;
    }
    if (subfunction == 1) {
      r.dx = bank;
      r.ax = 0x004F;
      return;
    }
    if (static_cast<uint32_t>(r.dx) * BankBytes >= VideoBytes) {
      r.ax = 0x014F;
      return;
    }
    bank = r.dx;
    r.ax = 0x004F;
    return;
  }
  r.ax = 0x014F;
}

}  // namespace emu
