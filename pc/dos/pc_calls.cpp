// pc.h on a real PC: software interrupts through the entry of interrupts.S,
// port reads, and addresses as segment:offset of the program's one segment
// (the far calls and the video window are inline, in pc_inline.h).
#ifndef PC_REAL_MODE
#error "pc/dos is the real-mode platform; the host build uses pc/emu"
#endif
#include "pc/pc.h"

extern "C" {
void pc_int(Regs* r, uint32_t handler);
void pc_mouse_entry();
extern uint16_t pc_data_segment;
void (*pc_mouse_body)(uint16_t, uint16_t);
}

namespace {
constexpr uint8_t IretOpcode = 0xCF;

uint8_t FarByte(uint32_t address) {
  uint8_t value;
  asm volatile("movw %1, %%fs\n\tmovb %%fs:(%2), %0"
               : "=q"(value)
               : "r"(static_cast<uint16_t>(address >> 16)), "r"(address & 0xFFFF)
               : "memory");
  return value;
}

// The handler's address (segment * 65536 + offset) in the vector table.
uint32_t Handler(uint8_t vector) {
  uint32_t handler;
  asm volatile("xorw %%ax, %%ax\n\tmovw %%ax, %%fs\n\tmovl %%fs:(%1), %0"
               : "=r"(handler)
               : "r"(static_cast<uint32_t>(vector) * 4)
               : "ax", "memory");
  return handler;
}

// Without a mouse driver INT 33h is often 0000:0000 (a call would run the
// vector table) or an IRET that leaves AX as it was.
bool MouseDriverInstalled(uint32_t handler) { return handler != 0 && FarByte(handler) != IretOpcode; }
}  // namespace

void Intr(uint8_t vector, Regs& r) {
  uint32_t handler = Handler(vector);
  if (vector == 0x33 && !MouseDriverInstalled(handler)) {
    r.ax = 0;  // what a reset answers when no driver is there
    return;
  }
  pc_int(&r, handler);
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
