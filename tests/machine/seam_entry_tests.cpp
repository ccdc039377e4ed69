// Every function of pc.h and runtime.h that reaches the emulated PC enters it
// the one way: a movement due is delivered at the call, before the call
// does its work, and a stop signal that came ends the run there. Each is
// called with the quick answers in place, as a program's calls find them.
// Not here: BlockPoke (a store into a block of the program's memory),
// SelectedWindow (a look at the seam, the runs' argument) and
// SetErrorCleanup (the library's own hook), which reach no device.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/xms.h"
#include "pc/emu/machine/stop_signals.h"
#include "pc/pc.h"
#include "pc/runtime.h"
#include "tests/support/child_process.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/pcx_fixture.h"

namespace {

emu::Machine& Pc() { return *emu::CurrentMachine(); }

// What a row's calls work on, made afresh on each row's machine.
TestFrontend* shown;
XmsHandle handle;
DosFile file, other;
void* block;
uint16_t word, read16, run[2];
uint32_t read32, recordAt;
uint8_t read8, bytes[4];
bool readBool;
Regs regs;
ShortString line;
XmsMoveRecord record;
int framesBefore;

// The event routine notes the movement and whether the row's call had
// done its work by then; in a child whose run the call ends, it says so.
struct Noted {
  bool ran = false;
  uint16_t x = 0, y = 0;
  bool doneThen = false;
};
Noted noted;
bool (*doneNow)() = nullptr;
bool sayMoved = false;
void NoteMovement(uint16_t x, uint16_t y) {
  noted = {true, x, y, doneNow != nullptr && doneNow()};
  if (sayMoved) std::printf("moved to %u,%u\n", x, y), std::fflush(stdout);
}

constexpr uint16_t MovedX = 300, MovedY = 150;

struct Call {
  const char* name;
  void (*call)();
  bool (*done)();  // whether the call's work is done; nullptr: the call ends the run
  int exitCode;    // the run's status when it ends
};

// clang-format off
const Call Calls[] = {
  {"Intr 10h", [] { regs = {}; regs.ax = 0x4F05; regs.dx = 3; Intr(0x10, regs); },
   [] { return Pc().video().Bank() == 3; }, 0},
  {"Intr 2Fh", [] { regs = {}; regs.ax = 0x4310; Intr(0x2F, regs); },
   [] { return regs.bx == 0x0100; }, 0},
  {"Intr 33h", [] { regs = {}; regs.ax = 3; Intr(0x33, regs); },
   [] { return regs.cx == MovedX && regs.dx == MovedY; }, 0},
  {"FarCall", [] { regs = {}; FarCall(XmsEntry, regs); },
   [] { return regs.ax != 0; }, 0},
  {"FarCallDsSi", [] { word = 0xABCD; FarCallDsSi(XmsEntry, 0x0B00, recordAt); },
   [] { return Pc().XmsData(handle)[0] == 0xCD; }, 0},
  {"PortIn", [] { PortIn(0x3DA); },
   [] { return shown->wholeFrames != framesBefore; }, 0},
  {"VideoPeek", [] { read16 = 0; read16 = VideoPeek(200); },
   [] { return read16 == 0x5A5A; }, 0},
  {"VideoPoke", [] { VideoPoke(202, 0x6B6B); },
   [] { return Pc().Video().Memory()[202] == 0x6B; }, 0},
  {"VideoReadRun", [] { run[0] = 0; VideoReadRun(SelectedWindow(), 200, run, 2); },
   [] { return run[0] == 0x5A5A; }, 0},
  {"VideoWriteRun", [] { run[0] = run[1] = 0x7C7C; VideoWriteRun(SelectedWindow(), 204, run, 2); },
   [] { return Pc().Video().Memory()[204] == 0x7C; }, 0},
  {"RealAddress", [] { read32 = 0; read32 = RealAddress(&word, 2); },
   [] { return read32 != 0; }, 0},
  {"MouseEntry", [] { read32 = 0; read32 = MouseEntry([](uint16_t, uint16_t) {}); },
   [] { return read32 != 0; }, 0},
  {"ClrScr", [] { ClrScr(); },
   [] { return shown->console.find("<clear>") != std::string::npos; }, 0},
  {"Write", [] { Write("w"); },
   [] { return shown->console == "w"; }, 0},
  {"WriteLn with text", [] { WriteLn("l"); },
   [] { return shown->console == "l\n"; }, 0},
  {"WriteLn", [] { WriteLn(); },
   [] { return shown->console == "\n"; }, 0},
  {"ReadLn", [] { line = ShortString(); ReadLn(line); },
   [] { return line.length == 5; }, 0},
  {"ReadKey", [] { read8 = 0; read8 = ReadKey(); },
   [] { return read8 == 'k'; }, 0},
  {"KeyPressed", [] { readBool = false; readBool = KeyPressed(); },
   [] { return readBool; }, 0},
  {"FileOpen", [] { FileOpen(other, "entry.dat"); },
   [] { return other.open; }, 0},
  {"FileRead", [] { FileRead(file, bytes, 4); },
   [] { return bytes[0] == 1; }, 0},
  {"FileSeek", [] { FileSeek(file, 8); },
   [] { return Pc().dos().files[0].position == 8; }, 0},
  {"FileSize", [] { read32 = 0; read32 = FileSize(file); },
   [] { return read32 == 16; }, 0},
  {"FileClose", [] { FileClose(file); },
   [] { return !file.open; }, 0},
  {"GetMem", [] { GetMem(32); },
   [] { return Pc().ArenaBytesInUse() > 16; }, 0},
  {"FreeMem", [] { FreeMem(block, 16); },
   [] { return Pc().ArenaBytesInUse() == 0; }, 0},
  {"Halt", [] { Halt(7); }, nullptr, 7},
  {"RunError", [] { RunError(100); }, nullptr, 100},
};
// clang-format on

class SeamEntryTest : public PcTest {
 protected:
  // A fresh machine with a block, a graphics mode, an open file, a GetMem
  // block, a key and a line waiting and the noting routine installed, and
  // every quick answer in place.
  void Prepare(const Call& c) {
    Start(emu::MachineConfig{});
    shown = &front();
    ASSERT_EQ(XmsDetect(), 0);
    handle = XmsAlloc(1);
    regs = {};
    regs.ax = 0x4F02, regs.bx = 0x0111;
    Intr(0x10, regs);
    GiveFile("entry.dat", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    file = other = DosFile();
    ASSERT_TRUE(FileOpen(file, "entry.dat"));
    std::memset(bytes, 0, sizeof bytes);
    block = GetMem(16);
    PressKey('k');
    front().lines.push_back("typed");
    regs = {};
    Intr(0x33, regs);
    regs = {};
    regs.ax = 0x000C, regs.cx = 1;
    uint32_t entry = MouseEntry(NoteMovement);
    regs.es = static_cast<uint16_t>(entry >> 16), regs.dx = static_cast<uint16_t>(entry);
    Intr(0x33, regs);
    record = {2, 0, RealAddress(&word, 2), handle, 0};
    recordAt = RealAddressOf(record);
    for (int i = 0; i < 2; ++i) {
      VideoPoke(200, 0x5A5A);
      VideoPeek(200);
      RealAddress(&word, 2);
      FarCallDsSi(XmsEntry, 0x0B00, recordAt);
    }
    shown->console.clear();
    regs = {};
    read16 = run[0] = run[1] = 0, read32 = 0, read8 = 0, readBool = false, line = ShortString();
    framesBefore = shown->wholeFrames;
    noted = {};
    doneNow = c.done;
  }
};

TEST_F(SeamEntryTest, AMovementDueIsDeliveredFirst) {
  for (const Call& c : Calls) {
    SCOPED_TRACE(c.name);
    Prepare(c);
    if (c.done == nullptr) {
      ChildResult r = RunInChild([c] {
        sayMoved = true;
        Pc().ScheduleMovement(1, MovedX, MovedY);
        c.call();
      });
      EXPECT_EQ(r.exitCode, c.exitCode);
      EXPECT_EQ(r.output.rfind("moved to 300,150\n", 0), 0u) << r.output;
      continue;
    }
    ASSERT_FALSE(c.done());
    pc().ScheduleMovement(1, MovedX, MovedY);
    c.call();
    EXPECT_TRUE(noted.ran);
    EXPECT_EQ(noted.x, MovedX);
    EXPECT_EQ(noted.y, MovedY);
    EXPECT_FALSE(noted.doneThen) << "the call did its work before the movement";
    EXPECT_TRUE(c.done());
  }
}

TEST_F(SeamEntryTest, AStopSignalPendingEndsTheRunAtTheCall) {
  for (const Call& c : Calls) {
    SCOPED_TRACE(c.name);
    Prepare(c);
    ChildResult r = RunInChild([c] {
      emu::InstallStopSignals(nullptr);
      raise(SIGTERM);
      c.call();
      std::_Exit(5);  // the signal was missed
    });
    EXPECT_EQ(r.signal, SIGTERM) << r.output;
  }
}

}  // namespace
