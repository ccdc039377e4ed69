// The emulated PC's INT 33h mouse driver: reset, position, ranges and the
// event routine, run for each movement a frontend or a test delivers.
#include "pc/emu/machine/mouse_driver.h"

#include <algorithm>
#include <cstdio>

#include "pc/emu/machine/memory_map.h"
#include "pc/emu/machine/power.h"

namespace emu {

void PendingMovements::Add(uint64_t atCall, int32_t x, int32_t y) {
  list_.push_back({atCall, x, y});
  gate_.SetMovementsPending(true);
}

bool PendingMovements::TakeDue(uint64_t call, int32_t& x, int32_t& y) {
  auto due = std::find_if(list_.begin(), list_.end(), [&](const Movement& m) { return m.atCall <= call; });
  if (due == list_.end()) return false;
  x = due->x;
  y = due->y;
  list_.erase(due);
  gate_.SetMovementsPending(!list_.empty());
  return true;
}

void MouseDriver::Clamp() {
  x_ = static_cast<uint16_t>(std::clamp<int32_t>(x_, minX_, maxX_));
  y_ = static_cast<uint16_t>(std::clamp<int32_t>(y_, minY_, maxY_));
}

uint32_t MouseDriver::Vector() const {
  if (config_.mouse) return MouseDriverEntry;
  return config_.nullMouseVector ? 0 : BiosIret;
}

uint8_t MouseDriver::CodeByte(uint32_t address) const { return address == BiosIret ? 0xCF : 0x55; }

void MouseDriver::Call(Regs& r) {
  ++calls_;
  if (Vector() == 0) {
    std::fprintf(stderr, "pc: INT 33h through the null vector 0000:0000: the CPU runs the vector table\n");
    PowerOff(4);
  }
  if (!config_.mouse) return;  // an IRET: every register comes back as it went in
  switch (r.ax) {
    case 0x0000:  // reset: default ranges, pointer centred, no event routine
      minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
      x_ = 320, y_ = 100;
      handlerMask_ = 0;
      handler_ = nullptr;
      r.ax = 0xFFFF;
      r.bx = 2;
      return;
    case 0x0003:
      r.bx = 0;
      r.cx = x_;
      r.dx = y_;
      return;
    case 0x0007:
    case 0x0008: {
      int32_t low = std::min(r.cx, r.dx), high = std::max(r.cx, r.dx);
      if (r.ax == 7)
        minX_ = low, maxX_ = high;
      else
        minY_ = low, maxY_ = high;
      Clamp();
      return;
    }
    case 0x000C: {
      handlerMask_ = r.cx;
      uint32_t entry = (static_cast<uint32_t>(r.es) << 16) | r.dx;
      handler_ = nullptr;
      if ((entry >> 16) == MouseEntrySegment && (entry & 0xFFFF) < bodies_.size())
        handler_ = bodies_[entry & 0xFFFF];
      return;
    }
    default:
      return;
  }
}

// Each event routine is an entry MouseEntrySegment:<its number>.
uint32_t MouseDriver::RegisterBody(void (*body)(uint16_t, uint16_t)) {
  size_t number = 0;
  while (number < bodies_.size() && bodies_[number] != body) ++number;
  if (number == bodies_.size()) bodies_.push_back(body);
  return (static_cast<uint32_t>(MouseEntrySegment) << 16) | static_cast<uint32_t>(number);
}

void MouseDriver::RunHandler() {
  if (!HandlerInstalled() || (handlerMask_ & 1) == 0) return;
  gate_.SetInRoutine(true);
  handler_(x_, y_);
  gate_.SetInRoutine(false);
}

void MouseDriver::DeliverPending(uint64_t call) {
  if (InRoutine()) return;
  int32_t x, y;
  while (pending_.TakeDue(call, x, y)) {
    if (!config_.mouse) continue;
    x_ = static_cast<uint16_t>(std::clamp<int32_t>(x, minX_, maxX_));
    y_ = static_cast<uint16_t>(std::clamp<int32_t>(y, minY_, maxY_));
    RunHandler();
  }
}

}  // namespace emu
