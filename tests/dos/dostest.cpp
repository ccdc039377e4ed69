// A test program for DOS, built from the library and run in DOSBox: the
// library against a real XMS driver, VESA BIOS and video memory. It ends
// with the line "<n> passed, <m> failed".
#include <stdint.h>

#include "game/real6.h"
#include "gfx/bios.h"
#include "gfx/frame.h"
#include "gfx/gfxinit.h"
#include "gfx/xms.h"
#include "pc/pc.h"
#include "pc/runtime.h"
#include "tests/dos/check_lines.h"
#include "tests/game/real6_reference.h"
#include "tests/support/driver_move.h"

namespace {
// The driver's own answer to a move (AX, and BL when refused).
uint16_t RawMove(uint32_t length, XmsHandle from, uint32_t fromOffset, XmsHandle to, uint32_t toOffset,
                 uint8_t& error) {
  MoveRecord = {length, from, fromOffset, to, toOffset};
  Regs r = DriverMove(MoveRecord);
  error = r.bl();
  return r.ax;
}

uint8_t words[64];

uint8_t Pattern(uint8_t i) { return static_cast<uint8_t>(i * 5 + 1); }

// Fetches 64 bytes from the block at offset into the cleared words: true
// when they are the pattern.
bool PatternAt(XmsHandle block, uint32_t offset) {
  for (uint8_t& byte : words) byte = 0;
  uint8_t error;
  if (RawMove(64, block, offset, 0, RealAddressOf(words), error) != 1) return false;
  bool same = true;
  for (uint8_t i = 0; i < 64; ++i) same = same && words[i] == Pattern(i);
  return same;
}

// A move through the pixels' lean call with its record in another segment
// (a GetMem block), so that the driver finds it only through DS:SI as
// given: the driver's AX and BL come back.
uint16_t LeanMove(const XmsMoveRecord& record, uint8_t& error) {
  void* far = GetMem(sizeof record);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
  for (uint16_t i = 0; i < sizeof record; i += 2)
    BlockPoke(far, i, static_cast<uint16_t>(bytes[i] | (bytes[i + 1] << 8)));
  FarAnswer answer = FarCallDsSi(XmsEntry, 0x0B00, RealAddress(far, sizeof record));
  FreeMem(far, sizeof record);
  error = static_cast<uint8_t>(answer.bx);
  return answer.ax;
}

// A driver that answers AX = 1 and spoils the whole of EBP, which no
// rule bids it keep: mov ebp, 0DEADBEEFh; mov ax, 1; retf.
const uint8_t EbpSpoiler[10] = {0x66, 0xBD, 0xEF, 0xBE, 0xAD, 0xDE, 0xB8, 0x01, 0x00, 0xCB};

uint32_t Ebp() {
  uint32_t value;
  asm volatile("movl %%ebp, %0" : "=r"(value));
  return value;
}

// Both far calls keep EBP for the compiler, whatever the driver does.
void DriverKeepsNoEbp() {
  uint32_t spoiler = RealAddress(EbpSpoiler, sizeof EbpSpoiler);
  uint32_t before = Ebp();
  FarAnswer answer = FarCallDsSi(spoiler, 0x0B00, 0);
  Check(answer.ax == 1 && Ebp() == before, "the lean far call keeps EBP from the driver", answer.ax);
  Regs r;
  r.ax = 0x0B00;
  FarCall(spoiler, r);
  Check(r.ax == 1 && Ebp() == before, "the far call keeps EBP from the driver", r.ax);
}

void ExtendedMemory() {
  Check(XmsDetect() == 0, "an XMS driver answers");
  uint16_t totalBefore, largestBefore, total, largest;
  XmsQueryFree(totalBefore, largestBefore);
  Check(XmsError == 0 && totalBefore >= 1024, "free memory is reported", totalBefore);
  XmsHandle block = XmsAlloc(4);
  Check(XmsError == 0 && block != 0, "a 4 KB block is allocated", XmsError);
  XmsQueryFree(total, largest);
  Check(total == totalBefore - 4, "the free total drops by 4 KB", total);
  XmsAlloc(static_cast<uint16_t>(largest + 1));
  Check(XmsError == 0xA0, "a block over the largest free one is refused with A0h", XmsError);
  for (uint8_t i = 0; i < 64; ++i) words[i] = Pattern(i);
  uint32_t here = RealAddressOf(words);
  uint8_t error;
  Check(RawMove(64, 0, here, block, 4096 - 64, error) == 1, "a move up to the block's last byte");
  Check(PatternAt(block, 4096 - 64), "a move back from the block's end brings the bytes back");
  Check(LeanMove({64, 0, here, block, 128}, error) == 1, "a lean move from a record in another segment",
        error);
  Check(PatternAt(block, 128), "the lean move's bytes are in the block");
  Check(LeanMove({2, 0, here, 0x7777, 0}, error) == 0 && error == 0xA5,
        "a lean move to a bad handle gives A5h", error);
  Check(RawMove(64, 0, here, block, 4096 - 62, error) == 0, "a move past the block's end is refused", error);
  Check(RawMove(2, 0, here, 0x7777, 0, error) == 0 && error == 0xA5, "a bad destination handle gives A5h",
        error);
  RawMove(3, 0, here, block, 0, error);
  WriteLn(ShortString("note an odd length move answers BL ").AppendDecimal(error));
  XmsFree(block);
  Check(XmsError == 0, "the block is freed", XmsError);
  XmsFree(0);
  Check(XmsError == 0xA2, "freeing handle 0 gives A2h", XmsError);
  XmsQueryFree(total, largest);
  Check(total == totalBefore, "free memory is as it was", total);
}

uint8_t modeInfo[256];

// Window A's granularity in bytes, as the BIOS gives it (64 KB without 4F01h).
uint32_t Granularity() {
  if (VesaModeInfo(VesaMode, RealAddressOf(modeInfo)) != 0x004F) return 65536;
  return static_cast<uint32_t>(modeInfo[4] | modeInfo[5] << 8) * 1024;
}

// The word at byte at of video memory, the window placed by the BIOS's own
// granularity rather than through the library.
uint16_t VideoWord(uint32_t at, uint32_t granularity) {
  Regs r;
  r.ax = 0x4F05;
  r.dx = static_cast<uint16_t>(at / granularity);
  Intr(0x10, r);
  return VideoPeek(static_cast<uint16_t>(at % granularity));
}

// Draws, presents, and reads the pixels back from video memory.
void Screen(uint16_t totalBefore) {
  bool useMouse = false;
  if (GfxInit(useMouse) != 0) {
    Check(false, "graphics start");
    return;
  }
  FillRect(0, 0, 639, 479, 0x1234);
  PutPixel(0, 0, 0xF800);
  PutPixel(639, 479, 0x07E0);
  PutPixel(383, 25, 0x001F);
  Present();
  uint16_t seen[4];
  const uint32_t at[4] = {0, 479u * 1280 + 639 * 2, 25u * 1280 + 383 * 2, 240u * 1280 + 320 * 2};
  uint32_t granularity = Granularity();
  WriteLn(ShortString("note window A's granularity is ").AppendDecimal(granularity / 1024).Append(" KB"));
  for (uint8_t i = 0; i < 4; ++i) seen[i] = VideoWord(at[i], granularity);
  CurrentBank = 10;  // the window was moved behind the library's back
  GfxDone();
  Check(seen[0] == 0xF800, "pixel (0, 0) on the screen", seen[0]);
  Check(seen[1] == 0x07E0, "pixel (639, 479) on the screen", seen[1]);
  Check(seen[2] == 0x001F, "pixel (383, 25) on the screen", seen[2]);
  Check(seen[3] == 0x1234, "the filled screen", seen[3]);
  uint16_t total, largest;
  XmsQueryFree(total, largest);
  Check(total == totalBefore, "the frame is given back", total);
}

// --- INT 33h with no driver behind it ---
const uint8_t IretCode[1] = {0xCF};

// Exchanges the INT 33h vector (segment * 65536 + offset) with vector.
uint32_t SwapMouseVector(uint32_t vector) {
  uint32_t old;
  asm volatile("cli\n\txorw %%ax, %%ax\n\tmovw %%ax, %%fs\n\tmovl %%fs:0xCC, %0\n\tmovl %1, %%fs:0xCC\n\tsti"
               : "=&r"(old)
               : "r"(vector)
               : "ax", "memory");
  return old;
}

void NoMouseDriver() {
  uint32_t driver = SwapMouseVector(0);
  Check(MouseReset() == 0, "a null INT 33h vector answers as no driver");
  SwapMouseVector(RealAddress(IretCode, 1));
  Regs r;
  r.ax = 0x0003;  // an IRET would leave this 3
  Intr(0x33, r);
  Check(r.ax == 0, "an INT 33h vector at an IRET answers AX = 0", r.ax);
  bool useMouse = true;
  SwapMouseVector(0);
  uint8_t result = GfxInit(useMouse);
  if (result == 0) GfxDone();
  Check(!useMouse, "GfxInit finds no mouse behind a null vector");
  SwapMouseVector(driver);
  Check(MouseReset() != 0, "the driver answers again once its vector is back");
}

// --- a refused mode's line on the text screen (a machine without VESA) ---
bool VesaPresent() {
  Regs r;
  r.ax = 0x4F03;
  Intr(0x10, r);
  return r.ax == 0x004F;
}

uint16_t DosHandleCall(uint16_t ax, uint16_t bx, uint16_t cx) {
  Regs r;
  r.ax = ax, r.bx = bx, r.cx = cx;
  Intr(0x21, r);
  return r.ax;
}

// The start-up's console lines go to the screen here (this program's own
// output is redirected to a file), and the screen is read back from B800h.
void RefusedModeLineStays() {
  const char con[] = "CON";
  Regs r;
  r.ax = 0x3D01;  // open CON for writing
  r.dx = static_cast<uint16_t>(reinterpret_cast<uint32_t>(con));
  Intr(0x21, r);
  uint16_t screen = r.ax;
  uint16_t file = DosHandleCall(0x4500, 1, 0);  // duplicate standard output
  DosHandleCall(0x4600, screen, 1);             // standard output is CON now
  bool useMouse = false;
  uint8_t result = GfxInit(useMouse);
  DosHandleCall(0x4600, file, 1);
  DosHandleCall(0x3E00, file, 0);
  DosHandleCall(0x3E00, screen, 0);
  Check(result == 3, "without VESA the start-up answers 3", result);
  const char* line = "funkce nastaveni grafickeho modu neni podporovana..";
  bool found = false;
  for (uint16_t row = 0; row < 25 && !found; ++row) {
    bool same = true;
    for (uint16_t i = 0; line[i] != 0 && same; ++i) {
      uint16_t cell;
      uint16_t at = static_cast<uint16_t>((row * 80 + i) * 2);
      asm volatile("movw %2, %%fs\n\tmovw %%fs:(%1), %0"
                   : "=r"(cell)
                   : "r"(static_cast<uint32_t>(at)), "r"(uint16_t{0xB800})
                   : "memory");
      same = static_cast<uint8_t>(cell) == static_cast<uint8_t>(line[i]);
    }
    found = same;
  }
  Check(found, "the refused mode's line stays on the text screen");
}
}  // namespace

uint32_t randomState = 2463534242u;
uint32_t Random() {  // xorshift32
  randomState ^= randomState << 13;
  randomState ^= randomState >> 17;
  randomState ^= randomState << 5;
  return randomState;
}

// A value with random bytes, its significand sometimes all ones (sums
// that round up out of it), its exponent near near's when given.
Real6 Operand(const Real6* near) {
  Real6 r;
  for (uint8_t& b : r.bytes) b = static_cast<uint8_t>(Random());
  if (Random() % 4 == 0)
    for (uint8_t i = 1; i < 6; ++i) r.bytes[i] = static_cast<uint8_t>(i == 5 ? (r.bytes[5] | 0x7F) : 0xFF);
  if (near != nullptr) {
    int16_t exponent = static_cast<int16_t>(near->bytes[0] + static_cast<int16_t>(Random() % 89) - 44);
    r.bytes[0] = static_cast<uint8_t>(exponent < 0 ? 0 : exponent > 255 ? 255 : exponent);
  }
  return r;
}

// The sums of the real-mode build against the exact reference.
void Real6Sums() {
  uint32_t wrong = 0;
  for (uint32_t i = 0; i < 50000; ++i) {
    Real6 a = Operand(nullptr);
    Real6 b = Operand(&a);
    Real6 sums[2] = {Real6Add(a, b), Real6Add(b, a)};
    Real6 expected[2] = {real6_reference::Add(a, b), real6_reference::Add(b, a)};
    for (uint8_t k = 0; k < 2; ++k)
      for (uint8_t j = 0; j < 6; ++j)
        if (sums[k].bytes[j] != expected[k].bytes[j]) ++wrong;
  }
  Check(wrong == 0, "100000 Real6 sums match the exact reference", static_cast<int32_t>(wrong));
}

int main() {
  Real6Sums();
  ExtendedMemory();
  DriverKeepsNoEbp();
  NoMouseDriver();
  uint16_t total, largest;
  XmsQueryFree(total, largest);
  if (VesaPresent())
    Screen(total);
  else
    RefusedModeLineStays();  // the run on a machine without VESA
  return CheckSummary();
}
