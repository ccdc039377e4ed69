// Start-up and shut-down of graphics, in the common and the game form.
#include "gfx/gfxinit.h"

#include "gfx/bios.h"
#include "gfx/frame.h"
#include "gfx/library_state.h"
#include "gfx/pointer.h"
#include "gfx/xms.h"
#include "pc/dos.h"
#include "pc/pc.h"

const char DigitTable[16] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'X', 'X', 'X', 'X', 'X', ' '};
LIBRARY_STATE uint16_t FreeTotalKb, FreeLargestKb;

namespace {
void WriteKbLine(const char* label, uint16_t kb) {
  WriteLn(ShortString(label).AppendDecimal(kb).Append("Kb"));
}

// Steps shared by both forms up to the frame's allocation: 0 on success,
// else the common form's result code.
uint8_t StartFrame(const char* largestLabel) {
  if (XmsDetect() == 1) {
    WriteLn("Ovladac rozsirene pameti XMS neni zaveden!");
    WriteLn("Pridejte do config.sys nejaky ovladac xms! (napr. himem.sys)");
    return 1;
  }
  WindowBuffer = static_cast<uint8_t*>(GetMem(PageBytes));
  WindowAddress = RealAddress(WindowBuffer, PageBytes);
  WriteLn(ShortString("verze XMS: ").Append(HexWord(XmsVersion)));
  WriteLn(ShortString("verze ovladace XMS: ").Append(HexWord(XmsDriverRevision)));
  WriteLn(ShortString("je dostupna HMA: ").Append((XmsHmaFlag & 0xFF) != 0 ? "TRUE" : "FALSE"));
  WriteLn();
  XmsQueryFree(FreeTotalKb, FreeLargestKb);
  WriteKbLine("velikost XMS: ", FreeTotalKb);
  WriteKbLine(largestLabel, FreeLargestKb);
  WriteLn();
  FrameHandle = XmsAlloc(640);
  if (XmsError != 0) {
    WriteLn("chyba pri alokaci XMS");
    FreeMem(WindowBuffer, PageBytes);  // nothing is left behind on this path
    return 2;
  }
  WriteLn("mam naalokovanou XMS!");
  return 0;
}

// The mode-set answer's line, or an empty text when the mode is set.
const char* ModeFailure(uint16_t ax) {
  if ((ax & 0xFF) != 0x4F) return "funkce nastaveni grafickeho modu neni podporovana..";
  if ((ax >> 8) != 0) return "nepovedlo se inicializovat grafiku..";
  return "";
}

void StartPointer() {
  PointerVisible = 1;
  PointerX = 0;
  PointerY = 0;
  HotSpotX = 0;
  HotSpotY = 0;
  for (uint16_t i = 0; i < 256; ++i) {
    PointerMask[i] = CursorMask[i];
    PointerColor[i] = CursorColor[i];
  }
  MouseSetRangeX(0, 639);
  MouseSetRangeY(0, 479);
  MouseSetHandler(1, MouseEntry(PointerHandler));
}
}  // namespace

ShortString HexWord(uint16_t value) {
  ShortString text;
  text.AppendChar(static_cast<uint8_t>(DigitTable[(value >> 12) & 15]));
  text.AppendChar(static_cast<uint8_t>(DigitTable[(value >> 8) & 15]));
  text.AppendChar(static_cast<uint8_t>(DigitTable[(value >> 4) & 15]));
  text.AppendChar(static_cast<uint8_t>(DigitTable[value & 15]));
  return text;
}

uint8_t GfxInit(bool& useMouse) {
  uint8_t result = StartFrame("maximalni celikost bloku: ");
  if (result != 0) return result;
  PointerReady = 0;
  PointerVisible = 0;
  PointerDrawn = 0;
  if (useMouse) {
    if ((MouseReset() & 0xFF) == 0) {
      WriteLn("neni nainstalovan ovladac mysi...");
      useMouse = false;
    } else {
      WriteLn("je detekovana mys...");
      StartPointer();
    }
  }
  uint16_t ax = VesaSetMode(VesaMode);
  if (useMouse) {
    PointerReady = 1;
    HidePointer(false);
  }
  const char* failure = ModeFailure(ax);
  if (failure[0] == 0) return 0;
  GfxDone();
  WriteLn(failure);  // after the switch to text mode, which clears the screen
  return 3;
}

void GfxInit() {
  if (StartFrame("maimalni celikost bloku: ") != 0) {
    XmsReleaseAll();  // the game's pictures are loaded by now
    Halt(0);
  }
  MouseReset();
  MouseSetRangeX(0, 639);
  MouseSetRangeY(0, 479);
  const char* failure = ModeFailure(VesaSetMode(VesaMode));
  if (failure[0] == 0) return;
  WriteLn(failure);
  XmsFree(FrameHandle);
  XmsReleaseAll();  // before the wait: a run may end while it waits
  ReadKey();
  Halt(0);
}

void GfxDone() {
  if (PointerReady != 0) MouseSetHandler(0, 0);
  BiosSetTextMode();
  XmsFree(FrameHandle);
  FreeMem(WindowBuffer, PageBytes);
}
