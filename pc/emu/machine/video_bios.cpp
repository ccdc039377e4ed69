// The emulated PC's video BIOS: mode set (00h) and VESA functions 4F01h
// and 4F02h (mode 0111h only) and 4F05h (window A's position, in units of
// the granularity set).
#include <algorithm>

#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/memory_map.h"
#include "pc/pc.h"

namespace emu {
namespace {
constexpr uint16_t VesaHighColor = VideoView::HighColorMode;

void PutWord(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// Mode 0111h's information block: window A as configured, window B absent.
void FillModeInformation(const MachineConfig& config, uint8_t* block) {
  std::fill(block, block + 256, 0);
  PutWord(block + 0, 0x009B);                    // supported, colour, graphics, no linear frame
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
    SelectBank(0);
    if ((r.bx & 0x8000) == 0) std::fill(vram.begin(), vram.end(), 0);
    if (frontend_) frontend_->ModeChanged(mode);
    r.ax = 0x004F;
    return;
  }
  if (r.al() == 0x01) {
    uint8_t* block = Translate(static_cast<uint32_t>(r.es) << 16 | r.di, 256);
    if (config_.vesa == VesaSupport::Refuse || !config_.vesaModeInformation || r.cx != VesaHighColor ||
        block == nullptr) {
      r.ax = 0x014F;
      return;
    }
    FillModeInformation(config_, block);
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
    if (static_cast<uint32_t>(r.dx) * config_.vesaGranularityKb * 1024 >= VideoBytes) {
      r.ax = 0x014F;
      return;
    }
    SelectBank(r.dx);
    r.ax = 0x004F;
    return;
  }
  r.ax = 0x014F;
}

}  // namespace emu
