// The emulated PC's video BIOS with VESA mode 0111h, its INT 33h mouse
// driver and the retrace bit of port 3DAh.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pc/emu/machine.h"
#include "pc/pc.h"

namespace emu {
namespace {
constexpr uint16_t VesaHighColor = 0x0111;
constexpr uint32_t VideoBytes = 1u << 20;
constexpr uint64_t FrameMicros = 16667;    // 60 Hz
constexpr uint64_t RetraceMicros = 1430;   // the blanking share of a frame
}  // namespace

Machine::Machine(const MachineConfig& config)
    : vram(VideoBytes, 0),
      config_(config),
      nextProgramLinear_(0x01000),
      arena_(0xA0000 - 0x20000, 0),
      xmsMemory_(config.xms ? static_cast<size_t>(config.xmsKb) * 1024 : 0, 0) {}

uint16_t Machine::VramPixel(uint32_t x, uint32_t y) const {
  uint32_t at = y * 1280 + x * 2;
  return static_cast<uint16_t>(vram[at] | (vram[at + 1] << 8));
}

void Machine::VideoBios(Regs& r) {
  if (r.ah() == 0x00) {
    ++modeSets;
    mode = r.al();
    std::fill(vram.begin(), vram.end(), 0);
    if (frontend) frontend->ModeChanged(mode);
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
    if (frontend) frontend->ModeChanged(mode);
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
    if (static_cast<uint32_t>(r.dx) * 65536 >= VideoBytes) {
      r.ax = 0x014F;
      return;
    }
    bank = r.dx;
    r.ax = 0x004F;
    return;
  }
  r.ax = 0x014F;
}

void Machine::ClampMouse() {
  mouseX = static_cast<uint16_t>(std::clamp<int32_t>(mouseX, minX_, maxX_));
  mouseY = static_cast<uint16_t>(std::clamp<int32_t>(mouseY, minY_, maxY_));
}

namespace {
constexpr uint32_t MouseDriverEntry = 0xF0000200;  // F000:0200, the driver's code
constexpr uint32_t BiosIret = 0xF000FF53;          // an IRET in the BIOS
constexpr uint8_t Iret = 0xCF;
}  // namespace

uint32_t Machine::MouseVector() const {
  if (config_.mouse) return MouseDriverEntry;
  return config_.nullMouseVector ? 0 : BiosIret;
}

uint8_t Machine::CodeByte(uint32_t address) const { return address == BiosIret ? Iret : 0x55; }

void Machine::MouseDriver(Regs& r) {
  ++mouseCalls;
  if (MouseVector() == 0) {
    std::fprintf(stderr, "pc: INT 33h through the null vector 0000:0000: the CPU runs the vector table\n");
    PowerOff(4);
  }
  if (!config_.mouse) return;  // an IRET: every register comes back as it went in
  switch (r.ax) {
    case 0x0000:  // reset: default ranges, pointer centred, no event routine
      minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
      mouseX = 320, mouseY = 100;
      handlerMask_ = 0;
      handler_ = nullptr;
      r.ax = 0xFFFF;
      r.bx = 2;
      return;
    case 0x0003:
      r.bx = 0;
      r.cx = mouseX;
      r.dx = mouseY;
      return;
    case 0x0007:
    case 0x0008: {
      int32_t low = std::min(r.cx, r.dx), high = std::max(r.cx, r.dx);
      if (r.ax == 7) minX_ = low, maxX_ = high;
      else minY_ = low, maxY_ = high;
      ClampMouse();
      return;
    }
    case 0x000C: {
      handlerMask_ = r.cx;
      uint32_t entry = (static_cast<uint32_t>(r.es) << 16) | r.dx;
      handler_ = nullptr;
      if ((entry >> 16) == 0xF100 && (entry & 0xFFFF) < mouseBodies_.size())
        handler_ = mouseBodies_[entry & 0xFFFF];
      return;
    }
    default:
      return;
  }
}

uint32_t Machine::RegisterMouseBody(void (*body)(uint16_t, uint16_t)) {
  for (size_t i = 0; i < mouseBodies_.size(); ++i)
    if (mouseBodies_[i] == body) return (0xF100u << 16) | static_cast<uint32_t>(i);
  mouseBodies_.push_back(body);
  return (0xF100u << 16) | static_cast<uint32_t>(mouseBodies_.size() - 1);
}

void Machine::QueueMovement(int32_t x, int32_t y) { movements_.push_back({0, x, y}); }

void Machine::ScheduleMovement(uint32_t afterCalls, int32_t x, int32_t y) {
  movements_.push_back({calls + afterCalls, x, y});
}

void Machine::RunHandler() {
  if (!HandlerInstalled() || (handlerMask_ & 1) == 0) return;
  inHandler_ = true;
  handler_(mouseX, mouseY);
  inHandler_ = false;
}

void Machine::DeliverMovements() {
  if (inHandler_) return;
  for (size_t i = 0; i < movements_.size();) {
    if (movements_[i].atCall > calls) {
      ++i;
      continue;
    }
    Movement m = movements_[i];
    movements_.erase(movements_.begin() + static_cast<long>(i));
    if (!config_.mouse) continue;
    mouseX = static_cast<uint16_t>(std::clamp<int32_t>(m.x, minX_, maxX_));
    mouseY = static_cast<uint16_t>(std::clamp<int32_t>(m.y, minY_, maxY_));
    RunHandler();
  }
}

uint8_t Machine::RetraceStatus() {
  uint64_t now = frontend ? frontend->ClockMicros() : 0;
  return (now % FrameMicros) >= FrameMicros - RetraceMicros ? 0x08 : 0x00;
}

}  // namespace emu
