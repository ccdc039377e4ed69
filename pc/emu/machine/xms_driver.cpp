// The emulated XMS 3.0 driver: version query, free-memory query, allocate,
// free and move (functions 00h, 08h, 09h, 0Ah, 0Bh) over a first-fit
// allocator of extended memory, with the standard's error codes.
#include "pc/emu/machine/xms_driver.h"

#include <algorithm>
#include <cstdio>

#include "pc/emu/machine/power.h"

namespace emu {
namespace {
constexpr uint8_t NotImplemented = 0x80;
constexpr uint8_t AllAllocated = 0xA0, NoHandles = 0xA1, BadHandle = 0xA2;
constexpr size_t MaxHandles = 32;  // a usual driver default
}  // namespace

XmsDriver::XmsDriver(const MachineConfig& config, Memory& memory)
    : config_(config), memory_(memory), bytes_(config.xms ? static_cast<size_t>(config.xmsKb) * 1024 : 0) {}

BlockSpan XmsDriver::FindBlock(uint16_t handle) {
  const std::vector<XmsBlock>& list = blocks_->list;
  size_t& last = blocks_.answers().lastBlock;
  auto span = [&](const XmsBlock& b) {
    return BlockSpan{bytes_.data() + static_cast<size_t>(b.startKb) * 1024, b.sizeKb * 1024};
  };
  if (handle == 0) return {};
  if (last < list.size() && list[last].handle == handle) return span(list[last]);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].handle == handle) {
      last = i;
      return span(list[i]);
    }
  return {};
}

uint8_t* XmsDriver::Data(uint16_t handle) { return FindBlock(handle).bytes; }

void XmsDriver::Call(Regs& r) {
  switch (r.ah()) {
    case 0x00:
      r.ax = config_.xmsVersion;
      r.bx = config_.xmsRevision;
      r.dx = config_.hma ? 1 : 0;
      return;
    case 0x08:
      return Query(r);
    case 0x09:
      return Allocate(r);
    case 0x0A:
      return Free(r);
    case 0x0B:
      return Move(r);
    default:
      r.ax = 0;
      r.SetBl(NotImplemented);
      return;
  }
}

void XmsDriver::Free(Regs& r) {
  const std::vector<XmsBlock>& list = blocks_->list;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const XmsBlock& b) { return b.handle == r.dx && r.dx != 0; });
  if (it == list.end()) {
    r.ax = 0;
    r.SetBl(BadHandle);
    return;
  }
  size_t index = static_cast<size_t>(it - list.begin());
  blocks_.Change([&](Table& b) { b.list.erase(b.list.begin() + static_cast<long>(index)); });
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

void XmsDriver::Query(Regs& r) const {
  uint32_t total = 0, largest = 0;
  for (auto gap : FreeGaps(blocks_->list, config_.xmsKb)) {
    total += gap.second;
    largest = std::max(largest, gap.second);
  }
  r.ax = static_cast<uint16_t>(std::min<uint32_t>(largest, 0xFFFF));
  r.dx = static_cast<uint16_t>(std::min<uint32_t>(total, 0xFFFF));
  r.SetBl(total == 0 ? AllAllocated : 0);
}

void XmsDriver::Allocate(Regs& r) {
  uint32_t sizeKb = r.dx;
  if (blocks_->list.size() >= MaxHandles) {
    r.ax = 0;
    r.dx = 0;
    r.SetBl(NoHandles);
    return;
  }
  for (auto gap : FreeGaps(blocks_->list, config_.xmsKb)) {
    if (gap.second < sizeKb) continue;
    // Handles are never 0 and not reused at once, as a driver's table does.
    uint16_t handle = blocks_->nextHandle;
    while (handle == 0 || FindBlock(handle).bytes != nullptr) ++handle;
    blocks_.Change([&](Table& b) {
      b.list.push_back({handle, gap.first, sizeKb});
      b.nextHandle = static_cast<uint16_t>(handle + 1);
    });
    r.dx = handle;
    r.ax = 1;
    r.SetBl(0);
    return;
  }
  r.ax = 0;
  r.dx = 0;
  r.SetBl(AllAllocated);
}

uint8_t* XmsDriver::FullLookup::Conventional(uint32_t address, uint32_t length) {
  uint8_t* host = driver.memory_.Translate(address, length);
  if (host == nullptr) {
    std::fprintf(stderr, "pc: XMS move touches unmapped memory at %04X:%04X (%u bytes)\n", address >> 16,
                 address & 0xFFFF, length);
    PowerOff(4);
  }
  return host;
}

// A move like the last good one takes that one's lookups; any other is
// looked up in full, and remembered when good.
void XmsDriver::Move(Regs& r) {
  uint32_t recordAt = (static_cast<uint32_t>(r.ds) << 16) | r.si;
  ++tally_.moves;
  if (QuickMove(blocks_.answers().move, recordAt, r.ax, r.bx, tally_.bytes)) return;
  uint8_t* record = memory_.Translate(recordAt, 16);
  if (record == nullptr) {
    std::fprintf(stderr, "pc: XMS move record at unmapped %04X:%04X\n", r.ds, r.si);
    PowerOff(4);
  }
  MoveFields m = ReadMoveRecord(record);
  FullLookup lookup{*this};
  uint8_t *from = nullptr, *to = nullptr;
  if (uint8_t error = CheckMove(lookup, m, from, to)) {
    r.ax = 0;
    r.SetBl(error);
    return;
  }
  CopyMoveBytes(to, from, m.length);
  tally_.bytes += m.length;
  r.ax = 1;
  r.SetBl(0);
  RememberMove(recordAt, m);
}

// After a good move between conventional memory and a block whose record
// and conventional side lie where they never move: its lookups. A program
// object or the arena keeps its place once mapped (the memory map only
// adds regions), so only this driver's changes can make them wrong.
void XmsDriver::RememberMove(uint32_t recordAt, const MoveFields& m) {
  if ((m.sourceHandle == 0) == (m.destHandle == 0)) return;  // two blocks, or none
  bool toBlock = m.destHandle != 0;
  MoveAnswer a;
  a.recordAt = recordAt;
  a.record = memory_.StableBytes(recordAt, 16);
  a.conventionalAt = toBlock ? m.sourceOffset : m.destOffset;
  a.conventional = memory_.StableBytes(a.conventionalAt, m.length);
  // Not where it stays: the video window, whose bytes follow the bank.
  if (a.record == nullptr || a.conventional == nullptr) return;
  a.length = m.length;
  a.sourceHandle = m.sourceHandle;
  a.destHandle = m.destHandle;
  a.block = FindBlock(toBlock ? m.destHandle : m.sourceHandle);
  blocks_.answers().move = a;
  if (toBlock && m.length == 2) RememberWordMove(a, m);
}

// The same move for the seam: a move through the record whose first 12
// bytes are these moves the same word into the same block.
void XmsDriver::RememberWordMove(const MoveAnswer& a, const MoveFields& m) {
  WordMoveAnswer& word = blocks_.answers().word;
  uint8_t fields[16];
  WriteMoveRecord(m, fields);
  word.entry = XmsEntryAddress;
  word.recordAt = a.recordAt;
  word.record = a.record;
  __builtin_memcpy(&word.first, fields, 8);
  __builtin_memcpy(&word.next, fields + 8, 4);
  word.source = a.conventional;
  word.block = a.block.bytes;
  word.blockSize = a.block.size;
  word.tally = &tally_;
}

std::vector<std::string> XmsDriver::LeakReport() const {
  std::vector<std::string> lines;
  for (const XmsBlock& block : blocks_->list)
    lines.push_back("pc: XMS handle " + std::to_string(block.handle) + " (" + std::to_string(block.sizeKb) +
                    " KB) still allocated at exit");
  return lines;
}

}  // namespace emu
