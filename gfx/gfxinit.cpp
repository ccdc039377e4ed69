// Start-up and shut-down of graphics, in the common and the game form, and
// the game form's stop after a refused XMS move.
#include "gfx/gfxinit.h"

#include "gfx/bios.h"
#include "gfx/frame.h"
#include "gfx/library_state.h"
#include "gfx/pointer.h"
#include "gfx/xms.h"
#include "pc/pc.h"
#include "pc/runtime.h"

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
    WriteLn(XmsMissingReason);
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
    WriteLn(ShortString("XMS: the screen needs 640 KB in one block; the largest free block is ")
                .AppendDecimal(FreeLargestKb)
                .Append(" KB"));
    FreeMem(WindowBuffer, PageBytes);  // nothing is left behind on this path
    return 2;
  }
  WriteLn("mam naalokovanou XMS!");
  return 0;
}

// The VESA BIOS's answer to 4F01h, as far as the library reads it.
struct ModeInformation {
  uint16_t attributes;
  uint8_t windowA, windowB;  // bit 1 readable, bit 2 writable
  uint16_t granularityKb, windowKb, segmentA, segmentB;
  uint32_t windowFunction;
  uint16_t bytesPerLine;
  uint8_t rest[238];
};
static_assert(sizeof(ModeInformation) == 256, "4F01h fills 256 bytes");
LIBRARY_STATE ModeInformation ModeInfo;  // in the program's segment: conventional memory

// Asks the set mode's information and keeps its window shift: the reason
// in English why the library cannot drive the mode, or an empty text. A
// BIOS that does not answer 4F01h is taken to have one 64 KB window.
const char* ModeRefusal() {
  WindowShift = 0;
  if (VesaModeInfo(VesaMode, RealAddressOf(ModeInfo)) != 0x004F) return "";
  const ModeInformation& m = ModeInfo;
  if ((m.windowA & 0x06) != 0x06) return "VESA: window A is not read-write";
  if (m.segmentA != 0xA000) return "VESA: window A is not at A000h";
  if (m.windowKb < 64) return "VESA: window A is under 64 KB";
  uint8_t shift = 0;  // 64 KB is the granularity times 2 to the shift
  while (shift < 7 && (m.granularityKb << shift) < 64) ++shift;
  if ((m.granularityKb << shift) != 64) return "VESA: the granularity does not divide 64 KB";
  if (m.bytesPerLine != BytesPerLine) return "VESA: a line is not 1280 bytes";
  WindowShift = shift;
  return "";
}

LIBRARY_STATE const char* Refusal;  // why the mode set last is set but unusable, or an empty text
LIBRARY_STATE const char* Reason;   // why the mode set last failed, in English, or an empty text

// Sets the mode: the Czech line of a failure, or an empty text. A mode set
// but refused is a failure too, with Refusal as the reason.
const char* SetMode() {
  uint16_t ax = VesaSetMode(VesaMode);
  Refusal = "";
  Reason = "";
  if ((ax & 0xFF) != 0x4F) {
    Reason = "VESA: the video BIOS has no VESA functions, so no mode 0111h";
    return "funkce nastaveni grafickeho modu neni podporovana..";
  }
  if ((ax >> 8) != 0) {
    Reason = "VESA: the video BIOS refused mode 0111h (640 x 480, 65536 colours)";
    return "nepovedlo se inicializovat grafiku..";
  }
  Refusal = Reason = ModeRefusal();
  return Refusal[0] != 0 ? "nepovedlo se inicializovat grafiku.." : "";
}

// The Czech line and, after it, the reason in English.
void WriteFailure(const char* failure) {
  WriteLn(failure);
  WriteLn(Reason);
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
  const char* failure = SetMode();
  if (useMouse) {
    PointerReady = 1;                         // GfxDone removes the event routine
    if (Refusal[0] == 0) HidePointer(false);  // not in a mode refused
  }
  if (failure[0] == 0) return 0;
  GfxDone();
  WriteFailure(failure);  // after the switch to text mode, which clears the screen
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
  const char* failure = SetMode();
  if (failure[0] == 0) return;
  if (Refusal[0] != 0) BiosSetTextMode();  // the mode is set: its refusal is read on the text screen
  WriteFailure(failure);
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

// The stop after a refused move is a shut-down: text mode again and the
// frame released, which this unit owns from GfxInit to GfxDone.
void XmsFatalError() {
  BiosSetTextMode();
  WriteLn(ShortString("doslo h chybe XMS (").AppendDecimal(XmsError).Append(")"));
  XmsFree(FrameHandle);
  XmsReleaseAll();  // the pictures too: a block left behind is lost until restart
  ReadKey();
  Halt(0);
}
