// The emulated PC's INT 33h mouse driver: reset, position, ranges and the
// event routine, run for each movement a frontend or a test delivers.
#include <algorithm>
#include <cstdio>

#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/memory_map.h"
#include "pc/emu/machine/power.h"
#include "pc/pc.h"

namespace emu {

void Machine::ClampMouse() {
  mouseX = static_cast<uint16_t>(std::clamp<int32_t>(mouseX, minX_, maxX_));
  mouseY = static_cast<uint16_t>(std::clamp<int32_t>(mouseY, minY_, maxY_));
}

uint32_t Machine::MouseVector() const {
  if (config_.mouse) return MouseDriverEntry;
  return config_.nullMouseVector ? 0 : BiosIret;
}

uint8_t Machine::CodeByte(uint32_t address) const { return address == BiosIret ? 0xCF : 0x55; }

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
      if (r.ax == 7)
        minX_ = low, maxX_ = high;
      else
        minY_ = low, maxY_ = high;
      ClampMouse();
      return;
    }
    case 0x000C: {
      handlerMask_ = r.cx;
      uint32_t entry = (static_cast<uint32_t>(r.es) << 16) | r.dx;
      handler_ = nullptr;
      if ((entry >> 16) == MouseEntrySegment && (entry & 0xFFFF) < mouseBodies_.size())
        handler_ = mouseBodies_[entry & 0xFFFF];
      return;
    }
    default:
      return;
  }
}

// Each event routine is an entry MouseEntrySegment:<its number>.
uint32_t Machine::RegisterMouseBody(void (*body)(uint16_t, uint16_t)) {
  size_t number = 0;
  while (number < mouseBodies_.size() && mouseBodies_[number] != body) ++number;
  if (number == mouseBodies_.size()) mouseBodies_.push_back(body);
  return (static_cast<uint32_t>(MouseEntrySegment) << 16) | static_cast<uint32_t>(number);
}

void Machine::QueueMovement(int32_t x, int32_t y) {
  movements_.push_back({0, x, y});
  UpdateQuickCalls();
}

void Machine::ScheduleMovement(uint32_t afterCalls, int32_t x, int32_t y) {
  movements_.push_back({calls + afterCalls, x, y});
  UpdateQuickCalls();
}

void Machine::RunHandler() {
  if (!HandlerInstalled() || (handlerMask_ & 1) == 0) return;
  inHandler_ = true;
  UpdateQuickCalls();
  handler_(mouseX, mouseY);
  inHandler_ = false;
  UpdateQuickCalls();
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
  UpdateQuickCalls();
}

}  // namespace emu
