// The emulated XMS 3.0 driver: version query, free-memory query, allocate,
// free and move (functions 00h, 08h, 09h, 0Ah, 0Bh) over a first-fit
// allocator of extended memory, with the standard's error codes.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/memory_map.h"
#include "pc/emu/machine/power.h"
#include "pc/pc.h"

namespace emu {
namespace {
constexpr uint8_t NotImplemented = 0x80;
constexpr uint8_t AllAllocated = 0xA0, NoHandles = 0xA1, BadHandle = 0xA2;
constexpr uint8_t BadSourceHandle = 0xA3, BadSourceOffset = 0xA4;
constexpr uint8_t BadDestHandle = 0xA5, BadDestOffset = 0xA6, BadLength = 0xA7;
constexpr size_t MaxHandles = 32;  // a usual driver default
}  // namespace

XmsBlock* Machine::FindBlock(uint16_t handle) {
  if (handle == 0) return nullptr;
  if (lastBlock_ < xmsBlocks_.size() && xmsBlocks_[lastBlock_].handle == handle)
    return &xmsBlocks_[lastBlock_];
  for (size_t i = 0; i < xmsBlocks_.size(); ++i)
    if (xmsBlocks_[i].handle == handle) {
      lastBlock_ = i;
      return &xmsBlocks_[i];
    }
  return nullptr;
}

uint8_t* Machine::XmsData(uint16_t handle) {
  XmsBlock* block = FindBlock(handle);
  return block ? xmsMemory_.data() + static_cast<size_t>(block->startKb) * 1024 : nullptr;
}

void Machine::XmsDriver(Regs& r) {
  uint8_t function = r.ah();
  switch (function) {
    case 0x00:
      r.ax = config_.xmsVersion;
      r.bx = config_.xmsRevision;
      r.dx = config_.hma ? 1 : 0;
      return;
    case 0x08:
      XmsQuery(r);
      return;
    case 0x09:
      XmsAllocate(r);
      return;
    case 0x0A:
      XmsFreeBlock(r);
      return;
    case 0x0B:
      XmsMove(r);
      return;
    default:
      r.ax = 0;
      r.SetBl(NotImplemented);
      return;
  }
}

void Machine::XmsFreeBlock(Regs& r) {
  auto it = std::find_if(xmsBlocks_.begin(), xmsBlocks_.end(),
                         [&](const XmsBlock& b) { return b.handle == r.dx && r.dx != 0; });
  if (it == xmsBlocks_.end()) {
    r.ax = 0;
    r.SetBl(BadHandle);
    return;
  }
  xmsBlocks_.erase(it);
  ForgetLookups();
  r.ax = 1;
  r.SetBl(0);
}

// Gaps between blocks, in KB, in address order.
static std::vector<std::pair<uint32_t, uint32_t>> FreeGaps(std::vector<XmsBlock> blocks, uint32_t totalKb) {
  std::sort(blocks.begin(), blocks.end(),
            [](const XmsBlock& a, const XmsBlock& b) { return a.startKb < b.startKb; });
  std::vector<std::pair<uint32_t, uint32_t>> gaps;
  uint32_t at = 0;
  for (const XmsBlock& block : blocks) {
    if (block.startKb > at) gaps.push_back({at, block.startKb - at});
    at = std::max(at, block.startKb + block.sizeKb);
  }
  if (totalKb > at) gaps.push_back({at, totalKb - at});
  return gaps;
}

void Machine::XmsQuery(Regs& r) const {
  uint32_t total = 0, largest = 0;
  for (auto gap : FreeGaps(xmsBlocks_, config_.xmsKb)) {
    total += gap.second;
    largest = std::max(largest, gap.second);
  }
  r.ax = static_cast<uint16_t>(std::min<uint32_t>(largest, 0xFFFF));
  r.dx = static_cast<uint16_t>(std::min<uint32_t>(total, 0xFFFF));
  r.SetBl(total == 0 ? AllAllocated : 0);
}

void Machine::XmsAllocate(Regs& r) {
  uint32_t sizeKb = r.dx;
  if (xmsBlocks_.size() >= MaxHandles) {
    r.ax = 0;
    r.dx = 0;
    r.SetBl(NoHandles);
    return;
  }
  for (auto gap : FreeGaps(xmsBlocks_, config_.xmsKb)) {
    if (gap.second < sizeKb) continue;
    // Handles are never 0 and not reused at once, as a driver's table does.
    while (nextHandle_ == 0 || FindBlock(nextHandle_) != nullptr) ++nextHandle_;
    xmsBlocks_.push_back({nextHandle_, gap.first, sizeKb});
    ForgetLookups();
    r.dx = nextHandle_++;
    r.ax = 1;
    r.SetBl(0);
    return;
  }
  r.ax = 0;
  r.dx = 0;
  r.SetBl(AllAllocated);
}

// One side of a move: a block range or, for handle 0, conventional memory.
uint8_t* Machine::MoveSide(uint16_t handle, uint32_t offset, uint32_t len, uint8_t badHandle,
                           uint8_t badOffset, uint8_t& error) {
  if (handle == 0) {
    if (static_cast<uint64_t>(Linear(offset)) + len > HmaEnd) {
      error = BadLength;
      return nullptr;
    }
    uint8_t* host = Translate(offset, len);
    if (host == nullptr) {
      std::fprintf(stderr, "pc: XMS move touches unmapped memory at %04X:%04X (%u bytes)\n", offset >> 16,
                   offset & 0xFFFF, len);
      PowerOff(4);
    }
    return host;
  }
  XmsBlock* block = FindBlock(handle);
  if (block == nullptr) {
    error = badHandle;
    return nullptr;
  }
  if (static_cast<uint64_t>(offset) + len > static_cast<uint64_t>(block->sizeKb) * 1024) {
    error = badOffset;
    return nullptr;
  }
  return xmsMemory_.data() + static_cast<size_t>(block->startKb) * 1024 + offset;
}

struct Machine::MoveFields {
  uint32_t length, srcOffset, dstOffset;
  uint16_t srcHandle, dstHandle;
};

Machine::MoveFields Machine::ReadRecord(const uint8_t* record) {
  MoveFields m;
  std::memcpy(&m.length, record + 0, 4);
  std::memcpy(&m.srcHandle, record + 4, 2);
  std::memcpy(&m.srcOffset, record + 6, 4);
  std::memcpy(&m.dstHandle, record + 10, 2);
  std::memcpy(&m.dstOffset, record + 12, 4);
  return m;
}

// After a good move between conventional memory and a block: its record
// and conventional side, where they lie in a program object or the arena
// (never the video window, which moves with the bank), and its block.
void Machine::RememberMove(uint32_t recordAt, const MoveFields& m) {
  if ((m.srcHandle == 0) == (m.dstHandle == 0)) return;  // two blocks, or none
  bool toBlock = m.dstHandle != 0;
  QuickMove q;
  q.recordAt = recordAt;
  q.record = StableBytes(Linear(recordAt), 16);
  q.conventionalHost = StableBytes(Linear(toBlock ? m.srcOffset : m.dstOffset), m.length);
  if (q.record == nullptr || q.conventionalHost == nullptr) return;
  uint8_t fields[16];  // as read before the copy, which may have overwritten the record
  std::memcpy(fields + 0, &m.length, 4);
  std::memcpy(fields + 4, &m.srcHandle, 2);
  std::memcpy(fields + 6, &m.srcOffset, 4);
  std::memcpy(fields + 10, &m.dstHandle, 2);
  std::memcpy(fields + 12, &m.dstOffset, 4);
  std::memcpy(&q.head, fields + 0, 8);
  std::memcpy(&q.middle, fields + 8, 4);
  std::memcpy(&q.tail, fields + 12, 4);
  // Bytes 12-15 into a block, 6-9 out of it, are the offset that may change.
  q.headMask = toBlock ? ~uint64_t{0} : 0x0000FFFFFFFFFFFFu;
  q.middleMask = toBlock ? ~uint32_t{0} : 0xFFFF0000u;
  q.tailMask = toBlock ? 0 : ~uint32_t{0};
  q.blockOffsetAt = toBlock ? 12 : 6;
  q.length = m.length;
  const XmsBlock* block = FindBlock(toBlock ? m.dstHandle : m.srcHandle);
  q.toBlock = toBlock;
  q.lastBlockOffset = block->sizeKb * 1024 - m.length;  // a good move is no longer than its block
  q.blockHost = xmsMemory_.data() + static_cast<size_t>(block->startKb) * 1024;
  quickMove_ = q;
}

void Machine::XmsMove(Regs& r) {
  if (!TryQuickMove(quickMove_, xmsMoveCount, r)) CheckedMove(r);
}

// The move with every check of the driver, remembered for the quick path
// when good.
void Machine::CheckedMove(Regs& r) {
  uint32_t recordAt = (static_cast<uint32_t>(r.ds) << 16) | r.si;
  uint8_t* record = Translate(recordAt, 16);
  if (record == nullptr) {
    std::fprintf(stderr, "pc: XMS move record at unmapped %04X:%04X\n", r.ds, r.si);
    PowerOff(4);
  }
  MoveFields m = ReadRecord(record);
  ++xmsMoveCount;
  uint8_t error = 0;
  uint8_t* src = nullptr;
  uint8_t* dst = nullptr;
  if (m.length & 1) error = BadLength;
  if (error == 0) src = MoveSide(m.srcHandle, m.srcOffset, m.length, BadSourceHandle, BadSourceOffset, error);
  if (error == 0) dst = MoveSide(m.dstHandle, m.dstOffset, m.length, BadDestHandle, BadDestOffset, error);
  if (error != 0) {
    r.ax = 0;
    r.SetBl(error);
    return;
  }
  CopyMoveBytes(dst, src, m.length);
  r.ax = 1;
  r.SetBl(0);
  RememberMove(recordAt, m);
}

std::vector<std::string> Machine::LeakReport() const {
  std::vector<std::string> lines;
  for (const XmsBlock& block : xmsBlocks_)
    lines.push_back("pc: XMS handle " + std::to_string(block.handle) + " (" + std::to_string(block.sizeKb) +
                    " KB) still allocated at exit");
  return lines;
}

}  // namespace emu
