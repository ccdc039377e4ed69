// A test program for DOS, built from the library and run in DOSBox: the
// library against a real XMS driver, VESA BIOS and video memory. It ends
// with the line "<n> passed, <m> failed".
#include <stdint.h>

#include "game/real6.h"
#include "gfx/bios.h"
#include "gfx/frame.h"
#include "gfx/gfxinit.h"
#include "gfx/xms.h"
#include "pc/dos.h"
#include "pc/pc.h"
#include "tests/real6_reference.h"

namespace {
uint16_t passed, failed;

void Check(bool ok, const char* what, int32_t seen = 0) {
  ShortString line(ok ? "ok   " : "FAIL ");
  line.Append(what);
  if (!ok) line.Append(" (saw ").AppendDecimal(seen).Append(")");
  WriteLn(line);
  ok ? ++passed : ++failed;
}

// The driver's own answer to a move (AX, and BL when refused).
uint16_t RawMove(uint32_t length, XmsHandle from, uint32_t fromOffset, XmsHandle to, uint32_t toOffset,
                 uint8_t& error) {
  MoveRecord = {length, from, fromOffset, to, toOffset};
  Regs r;
  r.SetAh(0x0B);
  uint32_t address = RealAddressOf(MoveRecord);
  r.ds = static_cast<uint16_t>(address >> 16);
  r.si = static_cast<uint16_t>(address);
  FarCall(XmsEntry, r);
  error = r.bl();
  return r.ax;
}

uint8_t words[64];

void ExtendedMemory() {
  Check(XmsDetect() == 0, "an XMS driver answers");
  uint16_t totalBefore, largestBefore, total, largest;
  XmsQueryFree(totalBefore, largestBefore);
  Check(XmsError == 0 && totalBefore >= 1024, "free memory is reported", totalBefore);
  XmsHandle block = XmsAlloc(4);
  Check(XmsError == 0 && block != 0, "a 4 KB block is allocated", XmsError);
  XmsQueryFree(total, largest);
  Check(total == totalBefore - 4, "the free total drops by 4 KB", total);
  for (uint8_t i = 0; i < 64; ++i) words[i] = static_cast<uint8_t>(i * 5 + 1);
  uint32_t here = RealAddressOf(words);
  uint8_t error;
  Check(RawMove(64, 0, here, block, 4096 - 64, error) == 1, "a move up to the block's last byte");
  for (uint8_t i = 0; i < 64; ++i) words[i] = 0;
  Check(RawMove(64, block, 4096 - 64, 0, here, error) == 1, "a move back from the block's end");
  bool same = true;
  for (uint8_t i = 0; i < 64; ++i) same = same && words[i] == static_cast<uint8_t>(i * 5 + 1);
  Check(same, "the bytes came back");
  Check(RawMove(64, 0, here, block, 4096 - 62, error) == 0, "a move past the block's end is refused", error);
  Check(RawMove(2, 0, here, 0x7777, 0, error) == 0 && error == 0xA5, "a bad destination handle gives A5h", error);
  RawMove(3, 0, here, block, 0, error);
  WriteLn(ShortString("note an odd length move answers BL ").AppendDecimal(error));
  XmsFree(block);
  Check(XmsError == 0, "the block is freed", XmsError);
  XmsFree(0);
  Check(XmsError == 0xA2, "freeing handle 0 gives A2h", XmsError);
  XmsQueryFree(total, largest);
  Check(total == totalBefore, "free memory is as it was", total);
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
  for (uint8_t i = 0; i < 4; ++i) {
    VesaSetWindow(static_cast<uint16_t>(at[i] >> 16));
    seen[i] = VideoPeek(static_cast<uint16_t>(at[i]));
  }
  GfxDone();
  Check(seen[0] == 0xF800, "pixel (0, 0) on the screen", seen[0]);
  Check(seen[1] == 0x07E0, "pixel (639, 479) on the screen", seen[1]);
  Check(seen[2] == 0x001F, "pixel (383, 25) on the screen", seen[2]);
  Check(seen[3] == 0x1234, "the filled screen", seen[3]);
  uint16_t total, largest;
  XmsQueryFree(total, largest);
  Check(total == totalBefore, "the frame is given back", total);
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

// The sums of the real-mode build against the 64-bit reference.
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
  Check(wrong == 0, "100000 Real6 sums match the 64-bit reference", static_cast<int32_t>(wrong));
}

int main() {
  Real6Sums();
  ExtendedMemory();
  uint16_t total, largest;
  XmsQueryFree(total, largest);
  Screen(total);
  WriteLn(ShortString().AppendDecimal(passed).Append(" passed, ").AppendDecimal(failed).Append(" failed"));
  return failed == 0 ? 0 : 1;
}
