// pc.h on the emulated PC: software interrupts and far calls are dispatched
// to the emulated BIOS and drivers; every call that takes the full way
// enters the machine (EnterPc), a point where a pending mouse movement may
// interrupt the program.
#include <cstdio>

#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/memory_map.h"
#include "pc/emu/machine/power.h"
#include "pc/pc.h"

namespace {
using emu::XmsEntryAddress;

[[noreturn]] void Fault(const char* what, unsigned value) {
  std::fprintf(stderr, "pc: %s %04Xh\n", what, value);
  emu::PowerOff(4);
}
}  // namespace

void Intr(uint8_t vector, Regs& r) {
  emu::Machine& pc = emu::EnterPc();
  switch (vector) {
    case 0x10: {
      uint8_t* block =
          r.ax == 0x4F01 ? pc.memory().Translate(static_cast<uint32_t>(r.es) << 16 | r.di, 256) : nullptr;
      pc.video().Call(r, pc.frontend(), block);
      return;
    }
    case 0x2F:
      if (r.ax == 0x4300 && pc.config().xms)
        r.ax = 0x4380;
      else if (r.ax == 0x4310 && pc.config().xms) {
        r.es = static_cast<uint16_t>(XmsEntryAddress >> 16);
        r.bx = static_cast<uint16_t>(XmsEntryAddress);
      }
      return;
    case 0x33: {
      // No driver: a null vector or an IRET. Answer as a driver that is not
      // there (AX = 0) instead of calling into nothing.
      emu::MouseDriver& mouse = pc.mouse();
      if (mouse.Vector() == 0 || mouse.CodeByte(mouse.Vector()) == 0xCF) {
        r.ax = 0;
        return;
      }
      mouse.Call(r);
      return;
    }
    default:
      Fault("INT with no handler on this machine:", vector);
  }
}

void emu::FullFarCall(uint32_t entry, Regs& r) {
  emu::Machine& pc = emu::EnterPc();
  if (entry != XmsEntryAddress || !pc.config().xms) Fault("far call to nothing at", entry >> 16);
  pc.xms().Call(r);
}

uint8_t PortIn(uint16_t port) {
  emu::Machine& pc = emu::EnterPc();
  if (port == 0x3DA) return pc.retrace().Read(pc.frontend());
  return 0xFF;
}

uint16_t emu::FullVideoPeek(uint16_t offset) {
  emu::Machine& pc = emu::EnterPc();
  return pc.video().Peek(offset);
}

void emu::FullVideoPoke(uint16_t offset, uint16_t value) {
  emu::Machine& pc = emu::EnterPc();
  pc.video().Poke(offset, value);
}

// Each word of a run the full way is a call of its own, at which a movement
// may come, as it may between any two instructions on a PC.
void emu::FullVideoReadRun(uint16_t offset, uint16_t* to, uint16_t count) {
  for (uint16_t k = 0; k < count; ++k) to[k] = FullVideoPeek(static_cast<uint16_t>(offset + 2 * k));
}

void emu::FullVideoWriteRun(uint16_t offset, const uint16_t* from, uint16_t count) {
  for (uint16_t k = 0; k < count; ++k) FullVideoPoke(static_cast<uint16_t>(offset + 2 * k), from[k]);
}

uint32_t emu::FullRealAddress(const volatile void* object, uint32_t size) {
  emu::Machine& pc = emu::EnterPc();
  return pc.memory().MapProgramObject(object, size);
}

uint32_t MouseEntry(void (*body)(uint16_t x, uint16_t y)) {
  emu::Machine& pc = emu::EnterPc();
  return pc.mouse().RegisterBody(body);
}
