// pc.h on a real PC: software interrupts and far calls through the entries
// of interrupts.S, port reads, and addresses as segment:offset of the
// program's one segment (the video window is inline, in pc_inline.h).
#ifndef PC_REAL_MODE
#error "pc/dos is the real-mode platform; the host build uses pc/emu"
#endif
#include "pc/pc.h"

extern "C" {
void pc_int_10(Regs* r);
void pc_int_16(Regs* r);
void pc_int_21(Regs* r);
void pc_int_2f(Regs* r);
void pc_int_33(Regs* r);
void pc_mouse_entry();
extern uint16_t pc_data_segment;
void (*pc_mouse_body)(uint16_t, uint16_t);
}

namespace {
constexpr uint8_t IretOpcode = 0xCF;

uint8_t FarByte(uint16_t segment, uint16_t offset) {
  uint8_t value;
  asm volatile("movw %1, %%fs\n\tmovb %%fs:(%2), %0"
               : "=q"(value)
               : "r"(segment), "r"(static_cast<uint32_t>(offset))
               : "memory");
  return value;
}

// Without a mouse driver INT 33h is often 0000:0000 (a call would run the
// vector table) or an IRET that leaves AX as it was.
bool MouseDriverInstalled() {
  uint16_t offset = static_cast<uint16_t>(FarByte(0, 0x33 * 4) | (FarByte(0, 0x33 * 4 + 1) << 8));
  uint16_t segment = static_cast<uint16_t>(FarByte(0, 0x33 * 4 + 2) | (FarByte(0, 0x33 * 4 + 3) << 8));
  if (segment == 0 && offset == 0) return false;
  return FarByte(segment, offset) != IretOpcode;
}
}  // namespace

void Intr(uint8_t vector, Regs& r) {
  if (vector == 0x33 && !MouseDriverInstalled()) {
    r.ax = 0;  // what a reset answers when no driver is there
    return;
  }
  switch (vector) {
    case 0x10:
      pc_int_10(&r);
      break;
    case 0x16:
      pc_int_16(&r);
      break;
    case 0x21:
      pc_int_21(&r);
      break;
    case 0x2F:
      pc_int_2f(&r);
      break;
    case 0x33:
      pc_int_33(&r);
      break;
    default:
      break;  // the library calls no other vector
  }
}

uint8_t PortIn(uint16_t port) {
  uint8_t value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

// A GetMem block is already segment:offset; a program object is DS:offset.
uint32_t RealAddress(const volatile void* object, uint32_t size) {
  (void)size;
  uint32_t value = reinterpret_cast<uint32_t>(object);
  if (value > 0xFFFF) return value;
  return (static_cast<uint32_t>(pc_data_segment) << 16) | value;
}

uint32_t MouseEntry(void (*body)(uint16_t x, uint16_t y)) {
  pc_mouse_body = body;
  uint32_t entry = reinterpret_cast<uint32_t>(&pc_mouse_entry);
  return (static_cast<uint32_t>(pc_data_segment) << 16) | (entry & 0xFFFF);
}
