// The XMS driver interface: INT 2Fh detection and far calls into the
// driver's entry with the function number in AH.
#include "gfx/xms.h"

#include "gfx/form.h"
#include "gfx/library_state.h"
#include "pc/pc.h"
#include "pc/runtime.h"

LIBRARY_STATE uint32_t XmsEntry;
LIBRARY_STATE uint16_t XmsVersion;
LIBRARY_STATE uint16_t XmsDriverRevision;
LIBRARY_STATE uint16_t XmsHmaFlag;
LIBRARY_STATE uint8_t XmsError;
LIBRARY_STATE XmsMoveRecord MoveRecord;
LIBRARY_STATE XmsHandle HeldBlocks[MaxHeldBlocks];

namespace {

void Hold(XmsHandle handle) {
  for (XmsHandle& slot : HeldBlocks)
    if (slot == 0) {
      slot = handle;
      return;
    }
}

void Unhold(XmsHandle handle) {
  for (XmsHandle& slot : HeldBlocks)
    if (slot == handle) slot = 0;
}

Regs DriverCall(uint8_t function) {
  Regs r;
  r.SetAh(function);
  return r;
}
}  // namespace

const char XmsMissingReason[] = "XMS: no XMS driver is loaded (DEVICE=HIMEM.SYS in CONFIG.SYS)";

uint16_t XmsDetect() {
  Regs r;
  r.ax = 0x4300;
  Intr(0x2F, r);
  if (r.al() != 0x80) return 1;
  r.ax = 0x4310;
  Intr(0x2F, r);
  XmsEntry = (static_cast<uint32_t>(r.es) << 16) | r.bx;
  r = DriverCall(0x00);
  FarCall(XmsEntry, r);
  XmsVersion = r.ax;
  XmsDriverRevision = r.bx;
  XmsHmaFlag = r.dx;
  return 0;
}

void XmsQueryFree(uint16_t& totalKb, uint16_t& largestKb) {
  Regs r = DriverCall(0x08);
  FarCall(XmsEntry, r);
  XmsError = r.bl();
  totalKb = r.dx;
  largestKb = r.ax;
}

XmsHandle XmsAlloc(uint16_t sizeKb) {
  Regs r = DriverCall(0x09);
  r.dx = sizeKb;
  FarCall(XmsEntry, r);
  XmsError = r.bl();
  if (XmsError == 0) {
    Hold(r.dx);
    SetErrorCleanup(XmsReleaseAll);
  }
  return r.dx;
}

void XmsFree(XmsHandle handle) {
  Regs r = DriverCall(0x0A);
  r.dx = handle;
  FarCall(XmsEntry, r);
  XmsError = r.bl();
  if (XmsError == 0) Unhold(handle);
}

void XmsMove(XmsMoveRecord& record) { XmsMoveRecordAt(RealAddressOf(record)); }

void XmsMoveBytes(uint32_t length, XmsHandle sourceHandle, uint32_t sourceOffset, XmsHandle destHandle,
                  uint32_t destOffset) {
  MoveRecord.Length = length;
  MoveRecord.SourceHandle = sourceHandle;
  MoveRecord.SourceOffset = sourceOffset;
  MoveRecord.DestHandle = destHandle;
  MoveRecord.DestOffset = destOffset;
  XmsMove(MoveRecord);
}

void XmsReleaseAll() {
  for (XmsHandle& slot : HeldBlocks)
    if (slot != 0) XmsFree(slot);
}
