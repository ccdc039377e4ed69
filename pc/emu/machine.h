// The emulated PC of the host build: its settings, its memory map and the
// state of its drivers. Tests configure and inspect it through this API.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#if defined(__i386__) && defined(__code16gcc__)
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif

struct Regs;

namespace emu {

enum class VesaSupport { On, Off, Refuse };

struct MachineConfig {
  bool xms = true;
  uint32_t xmsKb = 15360;
  uint16_t xmsVersion = 0x0300;
  uint16_t xmsRevision = 0x035F;
  bool hma = true;
  VesaSupport vesa = VesaSupport::On;
  bool mouse = true;
  // Without a driver, INT 33h points at an IRET, or is 0000:0000 (nullMouseVector).
  bool nullMouseVector = false;
};

// Reads PC_XMS, PC_XMS_KB, PC_XMS_VERSION, PC_XMS_REVISION, PC_VESA and
// PC_MOUSE (on, off: an IRET, null: a null vector). A malformed value is reported on stderr and ends with status 2.
MachineConfig ConfigFromEnvironment();

// One allocated extended-memory block.
struct XmsBlock {
  uint16_t handle = 0;
  uint32_t startKb = 0;
  uint32_t sizeKb = 0;
};

// What the program sees of the machine's user side: console, keys, lines,
// screen. The headless frontend plays a script; the window frontend a person.
class Frontend {
 public:
  virtual ~Frontend() = default;
  virtual void ConsoleWrite(const std::string& bytes) = 0;
  virtual void ConsoleClear() = 0;
  // A key: ascii, or ascii 0 with its scan code for an extended key.
  struct Key {
    uint8_t ascii = 0;
    uint8_t scan = 0;
  };
  virtual Key WaitKey() = 0;
  virtual bool KeyWaiting() = 0;
  virtual std::string ReadLine() = 0;
  // Called after every mode change (3 or 0111h) and at every call into the
  // PC; lets a window refresh itself and gather input.
  virtual void ModeChanged(uint16_t mode) { (void)mode; }
  virtual void Tick() {}
  bool wantsTicks = false;  // Tick is called only for a frontend that sets this
  // Microseconds of the machine's clock (the retrace follows it).
  virtual uint64_t ClockMicros() = 0;
  // Called once at program end, before the process exits.
  virtual void Shutdown() {}
};

class Machine {
 public:
  explicit Machine(const MachineConfig& config);

  const MachineConfig& config() const { return config_; }

  // --- memory map: 1 MB of real-mode addresses ---
  // Host pointer for len bytes at the real-mode address seg:off, or nullptr.
  uint8_t* Translate(uint32_t segOff, uint32_t len);
  uint32_t MapProgramObject(const volatile void* object, uint32_t size);
  void* ArenaAlloc(uint16_t size);           // nullptr when none is free
  bool ArenaFree(void* block, uint16_t size);
  uint32_t ArenaBytesInUse() const;

  // --- XMS ---
  std::vector<XmsBlock> XmsBlocks() const { return xmsBlocks_; }
  uint8_t* XmsData(uint16_t handle);  // block bytes, nullptr if not allocated
  void XmsDriver(Regs& r);
  uint32_t xmsMoveCount = 0;

  // --- video ---
  uint16_t mode = 3;
  uint16_t bank = 0;
  std::vector<uint8_t> vram;  // 1 MB
  uint16_t VramPixel(uint32_t x, uint32_t y) const;
  void VideoBios(Regs& r);
  uint32_t windowSets = 0;  // 4F05h calls
  uint32_t modeSets = 0;    // 4F02h and 00h calls

  // --- mouse ---
  // The INT 33h vector: the driver's entry, an IRET in the BIOS, or 0.
  uint32_t MouseVector() const;
  // The first byte of code at a vector (0CFh for an IRET).
  uint8_t CodeByte(uint32_t address) const;
  // INT 33h through the vector: a null one is a fault (the CPU would run the
  // vector table), an IRET leaves every register as it was.
  void MouseDriver(Regs& r);
  // A movement to (x, y); delivered at the next call into the PC.
  void QueueMovement(int32_t x, int32_t y);
  // A movement delivered at the n-th call into the PC from now (1 = next).
  void ScheduleMovement(uint32_t afterCalls, int32_t x, int32_t y);
  // Delivers queued movements now, unless the event routine is running.
  void DeliverMovements();
  uint16_t mouseX = 0, mouseY = 0;
  uint32_t mouseCalls = 0;  // INT 33h calls of the program
  // The driver's ranges, as functions 7 and 8 set them.
  int32_t RangeLowX() const { return minX_; }
  int32_t RangeHighX() const { return maxX_; }
  int32_t RangeLowY() const { return minY_; }
  int32_t RangeHighY() const { return maxY_; }
  bool HandlerInstalled() const { return handlerMask_ != 0 && handler_ != nullptr; }

  // --- retrace ---
  uint8_t RetraceStatus();

  // --- calls into the PC ---
  // Every pc.h and dos.h function starts here: counts the call and, outside
  // the event routine, delivers pending movements first.
  void Enter() {
    if (inHandler_) return;  // the event routine's own calls are not interrupted
    ++calls;
    if (frontend != nullptr && frontend->wantsTicks) frontend->Tick();
    if (!movements_.empty()) DeliverMovements();
  }
  uint64_t calls = 0;

  Frontend* frontend = nullptr;
  uint32_t RegisterMouseBody(void (*body)(uint16_t, uint16_t));

  // Lines "pc: XMS handle <n> (<k> KB) still allocated at exit".
  std::vector<std::string> LeakReport() const;

 private:
  struct ProgramRegion {
    const volatile uint8_t* host;
    uint32_t linear;
    uint32_t size;
  };
  struct ArenaBlock {
    uint32_t offset;
    uint32_t size;
  };
  struct Movement {
    uint64_t atCall;
    int32_t x, y;
  };
  uint8_t* TranslateLinear(uint32_t linear, uint32_t len);
  XmsBlock* FindBlock(uint16_t handle);
  uint8_t* MoveSide(uint16_t handle, uint32_t offset, uint32_t len, uint8_t badHandle,
                    uint8_t badOffset, uint8_t& error);
  void XmsAllocate(Regs& r);
  void XmsQuery(Regs& r) const;
  void XmsMove(Regs& r);
  void ClampMouse();
  void RunHandler();

  MachineConfig config_;
  std::vector<ProgramRegion> regions_;
  uint32_t nextProgramLinear_;
  std::vector<uint8_t> arena_;
  std::vector<ArenaBlock> arenaBlocks_;
  std::vector<uint8_t> xmsMemory_;
  std::vector<XmsBlock> xmsBlocks_;
  uint16_t nextHandle_ = 1;
  int32_t minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
  uint16_t handlerMask_ = 0;
  void (*handler_)(uint16_t, uint16_t) = nullptr;
  std::vector<void (*)(uint16_t, uint16_t)> mouseBodies_;
  std::vector<Movement> movements_;
  bool inHandler_ = false;
};

// The machine the program runs on. Tests make a fresh one per test.
extern Machine* currentMachine;
inline Machine& Pc() { return *currentMachine; }
void InstallMachine(Machine* machine);

// Ends the run: reports leaked XMS blocks on stderr, lets the frontend shut
// down and exits the process with status.
[[noreturn]] void PowerOff(int status);
// A fuzz target catches the end instead (it must not return, e.g. longjmp).
void SetPowerOffHook(void (*hook)(int status));

}  // namespace emu

namespace emu {
// Files the program may open, given by their bytes instead of a disk file
// (tests and fuzzing hand files through the file service this way).
void SetVirtualFile(const std::string& name, const std::vector<uint8_t>& bytes);
// Open files of the program, to check that every opened file was closed.
int OpenFileCount();
// A fresh machine's runtime: no open file, no pending key, no cleanup.
void ResetDosRuntime();
}  // namespace emu
