// Extended memory through the XMS driver: detection, free-memory query,
// allocation, release and moves, the library's one move record, and the
// release of every block the library holds when a program stops early.
// Inside the library only: programs see just XmsHandle, in ImageRecord.
#pragma once
#include <stdint.h>

#include "gfx/form.h"
#include "pc/pc.h"

typedef uint16_t XmsHandle;

struct __attribute__((packed)) XmsMoveRecord {
  uint32_t Length;
  XmsHandle SourceHandle;
  uint32_t SourceOffset;  // with handle 0: segment in the high word
  XmsHandle DestHandle;
  uint32_t DestOffset;
};
static_assert(sizeof(XmsMoveRecord) == 16, "the XMS standard's move structure");

extern uint32_t XmsEntry;
extern uint16_t XmsVersion;
extern uint16_t XmsDriverRevision;
extern uint16_t XmsHmaFlag;
extern uint8_t XmsError;
extern XmsMoveRecord MoveRecord;
// Blocks allocated and not yet freed (0: a free slot); a program holds at
// most a few.
constexpr uint8_t MaxHeldBlocks = 16;
extern XmsHandle HeldBlocks[MaxHeldBlocks];

uint16_t XmsDetect();  // 0: driver present, 1: none
// The English line a program writes when XmsDetect finds no driver.
extern const char XmsMissingReason[];
void XmsQueryFree(uint16_t& totalKb, uint16_t& largestKb);
XmsHandle XmsAlloc(uint16_t sizeKb);
void XmsFree(XmsHandle handle);
// Copies as the record says; in the game form a refused move ends the
// program through XmsFatalError.
void XmsMove(XmsMoveRecord& record);
// Text mode, the driver's code on the console, the frame and every held
// block freed, a key, the end. With the shut-down in gfx/gfxinit.cpp, as it
// undoes the start-up.
[[noreturn]] void XmsFatalError();
// The same for the record at recordAddress (from RealAddressOf): a loop of
// moves through one record looks its address up once. Inline, as LoadPcx
// moves each pixel through it.
__attribute__((always_inline)) inline void XmsMoveRecordAt(uint32_t recordAddress) {
  FarAnswer answer = FarCallDsSi(XmsEntry, 0x0B00, recordAddress);
  if (!FormChecksMoves || answer.ax == 1) return;
  XmsError = static_cast<uint8_t>(answer.bx);
  XmsFatalError();
}

// Fills the library's MoveRecord and moves.
void XmsMoveBytes(uint32_t length, XmsHandle sourceHandle, uint32_t sourceOffset, XmsHandle destHandle,
                  uint32_t destOffset);

// Frees every block that XmsAlloc gave and XmsFree has not taken back: the
// library's release for ends that do not free their blocks themselves.
void XmsReleaseAll();
