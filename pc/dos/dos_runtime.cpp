// runtime.h on a real PC: console and files through INT 21h (standard handles,
// so redirection works), keys and lines from input.h, GetMem from DOS.
#ifndef PC_REAL_MODE
#error "pc/dos is the real-mode platform; the host build uses pc/emu"
#endif
#include "pc/dos/dos_calls.h"
#include "pc/dos/input.h"
#include "pc/pc.h"
#include "pc/runtime.h"
#include "pc/shared/device_names.h"
#include "pc/shared/key_split.h"
#include "pc/shared/run_error.h"

namespace {
KeySplit keySplit;

constexpr uint16_t StandardOutput = 1;

uint32_t DosSeek(uint16_t handle, uint8_t how, uint32_t position) {
  Regs r;
  r.ax = static_cast<uint16_t>(0x4200 | how);
  r.bx = handle;
  r.cx = static_cast<uint16_t>(position >> 16);
  r.dx = static_cast<uint16_t>(position);
  if (!dos::Call(r)) RunError(100);
  return (static_cast<uint32_t>(r.dx) << 16) | r.ax;
}
// Whether DOS opened a device for the handle (IOCTL 4400h: DX bit 7).
bool IsDevice(uint16_t handle) {
  Regs r;
  r.ax = 0x4400;
  r.bx = handle;
  return dos::Call(r) && (r.dx & 0x80) != 0;
}
}  // namespace

void ClrScr() {
  Regs r;
  r.ax = 0x0003;
  Intr(0x10, r);
}

void Write(const ShortString& text) { dos::Write(StandardOutput, text.bytes, text.length); }

void WriteLn(const ShortString& text) {
  Write(text);
  WriteLn();
}

void WriteLn() {
  static const uint8_t lineEnd[2] = {13, 10};
  dos::Write(StandardOutput, lineEnd, 2);
}

void ReadLn(ShortString& line) { input::Line(line); }

uint8_t ReadKey() {
  if (keySplit.Pending()) return keySplit.TakeScan();
  uint8_t ascii, scan;
  input::Key(ascii, scan);
  return keySplit.Split(ascii, scan, ascii == 0 || ascii == 0xE0);  // E0h: the enhanced keyboard's keys
}

bool KeyPressed() { return keySplit.Pending() || input::KeyWaiting(); }

bool FileOpen(DosFile& file, const ShortString& name) {
  char path[256];
  for (uint8_t i = 0; i < name.length; ++i) path[i] = static_cast<char>(name.bytes[i]);
  path[name.length] = 0;
  // A device would be read instead (CON waits for the keyboard): refused
  // by its name, and by DOS's word for the names a DOS has beyond these.
  uint16_t handle = name.length == 0 || IsDeviceName(name) ? dos::Refused : dos::Open(path);
  if (handle == dos::Refused) return false;
  if (IsDevice(handle)) {
    dos::Close(handle);
    return false;
  }
  file.handle = handle;
  file.open = true;
  return true;
}

// The library reads in chunks of its own (a picture 512 bytes at a time),
// so each read goes straight into the caller's buffer; a refused or short
// one ends the program.
void FileRead(DosFile& file, void* into, uint16_t count) {
  uint16_t n = dos::Read(file.handle, into, count);
  if (n == dos::Refused || n != count) RunError(100);
}

void FileSeek(DosFile& file, uint32_t position) {
  if (position > FileSize(file)) RunError(100);
  DosSeek(file.handle, 0, position);
}

uint32_t FileSize(DosFile& file) {
  uint32_t here = DosSeek(file.handle, 1, 0);
  uint32_t size = DosSeek(file.handle, 2, 0);
  DosSeek(file.handle, 0, here);
  return size;
}

void FileClose(DosFile& file) {
  if (!file.open) return;
  dos::Close(file.handle);
  file.open = false;
}

void* GetMem(uint16_t size) {
  Regs r;
  r.ax = 0x4800;
  r.bx = static_cast<uint16_t>((static_cast<uint32_t>(size) + 15) >> 4);
  if (!dos::Call(r)) RunError(203);
  return reinterpret_cast<void*>(static_cast<uint32_t>(r.ax) << 16);
}

void FreeMem(void* block, uint16_t size) {
  (void)size;
  Regs r;
  r.ax = 0x4900;
  r.es = static_cast<uint16_t>(reinterpret_cast<uint32_t>(block) >> 16);
  dos::Call(r);
}

void Halt(uint8_t exitCode) {
  input::ProgramEnds(exitCode);
  Regs r;
  r.ax = static_cast<uint16_t>(0x4C00 | exitCode);
  dos::Call(r);
  for (;;) {
  }
}

// crt0.S ends the program here with main's result.
extern "C" [[noreturn]] void EndProgram(uint8_t exitCode) { Halt(exitCode); }

void RunError(uint8_t code) {
  RunErrorCleanup();
  WriteLn(RunErrorLine(code));
  Halt(code);
}
