// The harness of scripted runs on DOS: events from E:\EVENTS.TXT, any
// number of them, one a line ("K ascii scan number", "L number text",
// "M x y", "I count"), mouse events through INT 33h function 04h, snapshots through the VESA
// window, the exit code in E:\EXIT.TXT. Without events, the keyboard.
#ifndef PC_REAL_MODE
#error "pc/dos is the real-mode platform; the host build uses pc/emu"
#endif
#include "pc/dos/dos_calls.h"
#include "pc/dos/input.h"
#include "pc/pc.h"
#include "pc/runtime.h"
#include "pc/shared/script_rules.h"

extern "C" uint16_t pc_write_far(uint32_t handle, uint32_t segment, uint32_t offset, uint32_t count);

namespace {
// The events are read from the file one line at a time, through a chunk of
// it, so that a script of any length runs; the current event is one line.
uint16_t eventsFile;
char chunk[512];
uint16_t chunkLength, chunkAt;
char event[300];  // the longest, "L <number> <255 bytes>", fits
uint16_t length;  // of the current event; 0 once the events have ended
bool loaded, active;

// The next byte of the file, or -1 at its end.
int16_t NextByte() {
  if (chunkAt == chunkLength) {
    uint16_t n = dos::Read(eventsFile, chunk, sizeof chunk);
    chunkLength = n == dos::Refused ? 0 : n;
    chunkAt = 0;
    if (chunkLength == 0) return -1;
  }
  return static_cast<uint8_t>(chunk[chunkAt++]);
}

// Makes the file's next line the current event (length 0 at the end).
void ReadEvent() {
  length = 0;
  for (int16_t c; (c = NextByte()) >= 0 && c != '\n';)
    if (length < sizeof event) event[length++] = static_cast<char>(c);
}

void Load() {
  if (loaded) return;
  loaded = true;
  eventsFile = dos::Open("E:\\EVENTS.TXT");
  if (eventsFile == dos::Refused) return;
  active = true;
  ReadEvent();
}

// The i-th number of the current event (after its letter).
uint16_t Field(uint8_t index) {
  uint16_t p = 1;
  for (uint8_t i = 0;; ++i) {
    while (p < length && event[p] == ' ') ++p;
    uint16_t value = 0;
    while (p < length && event[p] >= '0' && event[p] <= '9')
      value = static_cast<uint16_t>(value * 10 + (event[p++] - '0'));
    if (i == index) return value;
  }
}

bool GraphicsModeSet() {
  Regs r;
  r.ax = 0x4F03;
  Intr(0x10, r);
  return r.ax == 0x004F && (r.bx & 0x3FFF) == 0x0111;
}

uint8_t modeInfo[256];

// Window positions per 64 KB of video memory, as the library counts them:
// 64 KB over the granularity that 4F01h gives, or 1 without an answer.
uint16_t WindowStep() {
  Regs r;
  r.ax = 0x4F01;
  r.cx = 0x0111;
  uint32_t buffer = RealAddress(modeInfo, sizeof modeInfo);
  r.es = static_cast<uint16_t>(buffer >> 16);
  r.di = static_cast<uint16_t>(buffer);
  Intr(0x10, r);
  uint16_t granularity = static_cast<uint16_t>(modeInfo[4] | modeInfo[5] << 8);
  if (r.ax != 0x004F || granularity == 0 || granularity > 64) return 1;
  return static_cast<uint16_t>(64 / granularity);
}

// The screen as 614400 bytes of video memory, bank by bank.
void SaveScreen(uint16_t number) {
  if (!GraphicsModeSet()) return;
  char name[] = "E:\\S0000.RAW";
  for (int8_t i = 7; i >= 4; --i, number = static_cast<uint16_t>(number / 10))
    name[i] = static_cast<char>('0' + number % 10);
  uint16_t handle = dos::Create(name);
  if (handle == dos::Refused) return;
  Regs r;
  r.ax = 0x4F05;
  r.bx = 0x0100;  // get window A's position, to put it back
  Intr(0x10, r);
  uint16_t window = r.dx;
  uint16_t step = WindowStep();
  for (uint16_t bank = 0; bank < 10; ++bank) {
    r = Regs();
    r.ax = 0x4F05;
    r.dx = static_cast<uint16_t>(bank * step);
    Intr(0x10, r);
    uint32_t bytes = bank < 9 ? 65536 : 614400 - 9 * 65536;
    for (uint32_t offset = 0; offset < bytes; offset += 32768)
      pc_write_far(handle, 0xA000, offset, bytes - offset < 32768 ? bytes - offset : 32768);
  }
  r = Regs();
  r.ax = 0x4F05;
  r.dx = window;
  Intr(0x10, r);
  dos::Close(handle);
}

// The script's events for the rules both PCs follow.
class EventsFile : public script::Player {
 protected:
  bool AtEnd() override { return length == 0; }
  script::Kind Current() override {
    switch (event[0]) {
      case 'K':
        return script::Kind::Key;
      case 'L':
        return script::Kind::Line;
      case 'M':
        return script::Kind::Mouse;
      default:
        return script::Kind::Idle;
    }
  }
  uint32_t CurrentIdleCount() override { return Field(0); }
  void DeliverCurrentMouse() override {
    Regs r;
    r.ax = 0x0004;
    r.cx = Field(0);
    r.dx = Field(1);
    Intr(0x33, r);
  }
  void Advance() override { ReadEvent(); }
  void Snapshot() override { SaveScreen(Field(event[0] == 'K' ? 2 : 0)); }
  [[noreturn]] void Misfit(const char* asked, bool ended) override {
    uint16_t handle = dos::Create("E:\\ERR.TXT");
    ShortString text("pc: script: the program asks for ");
    text.Append(asked).Append(ended ? " after the script has ended" : ", but the next event does not fit");
    if (handle != dos::Refused) {
      dos::Write(handle, text.bytes, text.length);
      dos::Close(handle);
    }
    Halt(3);
  }
};
EventsFile player;

bool Active() {
  Load();
  return active;
}
}  // namespace

namespace input {

void Key(uint8_t& ascii, uint8_t& scan) {
  if (!Active()) return keyboard::Key(ascii, scan);
  player.ToKey();
  ascii = static_cast<uint8_t>(Field(0));
  scan = static_cast<uint8_t>(Field(1));
  player.Take();
}

bool KeyWaiting() { return Active() ? player.KeyTest() : keyboard::KeyWaiting(); }

void Line(ShortString& line) {
  if (!Active()) return keyboard::Line(line);
  player.ToLine();
  uint16_t p = 2;
  while (p < length && event[p] != ' ') ++p;  // past the number
  ++p;
  line = ShortString();
  while (p < length && event[p] != '\r') line.AppendChar(static_cast<uint8_t>(event[p++]));
  player.Take();
  WriteLn(line);  // the console shows what was typed
}

void ProgramEnds(uint8_t exitCode) {
  uint16_t handle = dos::Create("E:\\EXIT.TXT");
  if (handle == dos::Refused) return;
  ShortString text = ShortString().AppendDecimal(exitCode);
  dos::Write(handle, text.bytes, text.length);
  dos::Close(handle);
}

}  // namespace input
