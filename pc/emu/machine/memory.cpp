// The emulated PC's real-mode address space: program objects, the DOS
// memory arena for GetMem and the 64 KB video window at A000h.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/memory_map.h"
#include "pc/emu/machine/power.h"

namespace emu {

uint8_t* Machine::Translate(uint32_t segOff, uint32_t len) { return TranslateLinear(Linear(segOff), len); }

uint8_t* Machine::TranslateLinear(uint32_t linear, uint32_t len) {
  uint64_t end = static_cast<uint64_t>(linear) + len;
  if (linear >= WindowStart && end <= WindowEnd) {
    uint32_t at = windowStart + (linear - WindowStart);
    return at + len <= VideoBytes ? vram.data() + at : nullptr;  // a window may reach past video memory
  }
  if (linear >= ArenaStart && end <= ArenaEnd) return arena_.data() + (linear - ArenaStart);
  auto within = [&](const ProgramRegion& region) {
    return linear >= region.linear && end <= region.linear + region.size;
  };
  auto host = [&](const ProgramRegion& region) {
    return const_cast<uint8_t*>(region.host) + (linear - region.linear);
  };
  // A program's moves come in runs between the same objects (the move
  // record and one buffer): the two regions hit last are tried first.
  for (const ProgramRegion& region : recentRegions_)
    if (within(region)) return host(region);
  for (const ProgramRegion& region : regions_)
    if (within(region)) {
      recentRegions_[1] = recentRegions_[0];
      recentRegions_[0] = region;
      return host(region);
    }
  return nullptr;  // the vector table, BIOS data, or nothing mapped
}

uint32_t Machine::MapProgramObject(const volatile void* object, uint32_t size) {
  if (object == lastMapped.object && size == lastMapped.size) return lastMapped.address;
  uint32_t address = MapObject(object, size);
  lastMapped = {object, size, address};
  return address;
}

uint32_t Machine::MapObject(const volatile void* object, uint32_t size) {
  auto host = static_cast<const volatile uint8_t*>(object);
  if (host >= arena_.data() && host + size <= arena_.data() + arena_.size())
    return SegOff(ArenaStart + static_cast<uint32_t>(host - arena_.data()));
  for (const ProgramRegion& region : regions_)
    if (host >= region.host && host + size <= region.host + region.size)
      return SegOff(region.linear + static_cast<uint32_t>(host - region.host));
  if (nextProgramLinear_ + size > ProgramEnd) {
    std::fprintf(stderr, "pc: program image full: no room to map an object of %u bytes\n", size);
    PowerOff(4);
  }
  regions_.push_back({host, nextProgramLinear_, size});
  uint32_t linear = nextProgramLinear_;
  nextProgramLinear_ += (size + 15) & ~15u;
  return SegOff(linear);
}

// First fit over the arena, in paragraphs, like DOS's memory blocks.
void* Machine::ArenaAlloc(uint16_t size) {
  uint32_t need = (static_cast<uint32_t>(size) + 15) & ~15u;
  if (need == 0) need = 16;
  std::sort(arenaBlocks_.begin(), arenaBlocks_.end(),
            [](const ArenaBlock& a, const ArenaBlock& b) { return a.offset < b.offset; });
  uint32_t candidate = 0;
  for (const ArenaBlock& block : arenaBlocks_) {
    if (block.offset >= candidate + need) break;
    candidate = block.offset + block.size;
  }
  if (candidate + need > ArenaEnd - ArenaStart) return nullptr;
  arenaBlocks_.push_back({candidate, need});
  ForgetLookups();
  return arena_.data() + candidate;
}

bool Machine::ArenaFree(void* block, uint16_t size) {
  uint8_t* p = static_cast<uint8_t*>(block);
  (void)size;
  for (auto it = arenaBlocks_.begin(); it != arenaBlocks_.end(); ++it)
    if (arena_.data() + it->offset == p) {
      arenaBlocks_.erase(it);
      ForgetLookups();
      return true;
    }
  return false;
}

void Machine::ForgetLookups() {
  lastMapped = {};
  recentRegions_[0] = recentRegions_[1] = ProgramRegion{};
  lastBlock_ = SIZE_MAX;
  quickMove_ = QuickMove();
}

uint8_t* Machine::StableBytes(uint32_t linear, uint32_t len) {
  if (linear >= WindowStart && linear < WindowEnd) return nullptr;
  return TranslateLinear(linear, len);
}

uint32_t Machine::ArenaBytesInUse() const {
  uint32_t total = 0;
  for (const ArenaBlock& block : arenaBlocks_) total += block.size;
  return total;
}

}  // namespace emu
