// The emulated PC's real-mode address space: program objects, the DOS
// memory arena for GetMem and the 64 KB video window at A000h.
#include "pc/emu/machine/memory.h"

#include <algorithm>
#include <cstdio>

#include "pc/emu/machine/power.h"

namespace emu {

Memory::Memory(VideoBios& video) : video_(video), arena_(ArenaEnd - ArenaStart) {}

uint8_t* Memory::Translate(uint32_t segOff, uint32_t len) { return TranslateLinear(Linear(segOff), len); }

uint8_t* Memory::TranslateLinear(uint32_t linear, uint32_t len) {
  uint64_t end = static_cast<uint64_t>(linear) + len;
  if (linear >= WindowStart && end <= WindowEnd) return video_.Window(linear - WindowStart, len);
  if (linear >= ArenaStart && end <= ArenaEnd) return arena_.data() + (linear - ArenaStart);
  auto within = [&](const ProgramRegion& region) {
    return linear >= region.linear && end <= region.linear + region.size;
  };
  auto host = [&](const ProgramRegion& region) {
    return const_cast<uint8_t*>(region.host) + (linear - region.linear);
  };
  ProgramRegion* recent = map_.answers().recent;
  for (int i = 0; i < 2; ++i)
    if (within(recent[i])) return host(recent[i]);
  for (const ProgramRegion& region : map_->regions)
    if (within(region)) {
      recent[1] = recent[0];
      recent[0] = region;
      return host(region);
    }
  return nullptr;  // the vector table, BIOS data, or nothing mapped
}

uint8_t* Memory::StableBytes(uint32_t segOff, uint32_t len) {
  uint32_t linear = Linear(segOff);
  if (linear >= WindowStart && linear < WindowEnd) return nullptr;
  return TranslateLinear(linear, len);
}

uint32_t Memory::MapProgramObject(const volatile void* object, uint32_t size) {
  const AddressAnswer& last = Answer();
  if (object == last.object && size == last.size && size != 0) return last.address;
  uint32_t address = MapObject(object, size);
  map_.answers().mapped = {object, size, address};
  return address;
}

uint32_t Memory::MapObject(const volatile void* object, uint32_t size) {
  auto host = static_cast<const volatile uint8_t*>(object);
  if (host >= arena_.data() && host + size <= arena_.data() + arena_.size())
    return SegOff(ArenaStart + static_cast<uint32_t>(host - arena_.data()));
  for (const ProgramRegion& region : map_->regions)
    if (host >= region.host && host + size <= region.host + region.size)
      return SegOff(region.linear + static_cast<uint32_t>(host - region.host));
  uint32_t linear = map_->nextProgramLinear;
  if (linear + size > ProgramEnd) {
    std::fprintf(stderr, "pc: program image full: no room to map an object of %u bytes\n", size);
    PowerOff(4);
  }
  map_.Change([&](State& s) {
    s.regions.push_back({host, linear, size});
    s.nextProgramLinear += (size + 15) & ~15u;
  });
  return SegOff(linear);
}

// First fit over the arena, in paragraphs, like DOS's memory blocks.
void* Memory::ArenaAlloc(uint16_t size) {
  uint32_t need = (static_cast<uint32_t>(size) + 15) & ~15u;
  if (need == 0) need = 16;
  uint32_t candidate = 0;
  for (const ArenaBlock& block : map_->arenaBlocks) {  // in address order
    if (block.offset >= candidate + need) break;
    candidate = block.offset + block.size;
  }
  if (candidate + need > ArenaEnd - ArenaStart) return nullptr;
  map_.Change([&](State& s) {
    ArenaBlock block{candidate, need};
    s.arenaBlocks.insert(
        std::upper_bound(s.arenaBlocks.begin(), s.arenaBlocks.end(), block,
                         [](const ArenaBlock& a, const ArenaBlock& b) { return a.offset < b.offset; }),
        block);
  });
  return arena_.data() + candidate;
}

bool Memory::ArenaFree(void* block, uint16_t size) {
  (void)size;
  const std::vector<ArenaBlock>& blocks = map_->arenaBlocks;
  auto given = std::find_if(blocks.begin(), blocks.end(),
                            [&](const ArenaBlock& b) { return arena_.data() + b.offset == block; });
  if (given == blocks.end()) return false;
  size_t index = static_cast<size_t>(given - blocks.begin());
  map_.Change([&](State& s) { s.arenaBlocks.erase(s.arenaBlocks.begin() + static_cast<long>(index)); });
  return true;
}

uint32_t Memory::ArenaBytesInUse() const {
  uint32_t total = 0;
  for (const ArenaBlock& block : map_->arenaBlocks) total += block.size;
  return total;
}

}  // namespace emu
