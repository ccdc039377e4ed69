// dos.h on the emulated PC: console and keys through the frontend, files
// from the host's disk (or given bytes), GetMem from the DOS arena.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "pc/dos.h"
#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/dos_runtime.h"
#include "pc/emu/machine/power.h"

namespace {
struct OpenFile {
  bool open = false;
  std::vector<uint8_t> bytes;
  uint32_t position = 0;
};
constexpr uint16_t FirstFileHandle = 5;  // 0 to 4 are the standard devices
std::map<std::string, std::vector<uint8_t>> virtualFiles;
std::vector<OpenFile> openFiles;  // by handle - FirstFileHandle
uint8_t pendingScan = 0;
bool scanPending = false;
void (*errorCleanup)() = nullptr;

emu::Frontend& Front() { return *emu::Pc().frontend(); }

std::string Bytes(const ShortString& text) {
  return std::string(reinterpret_cast<const char*>(text.bytes), text.length);
}

OpenFile& Opened(DosFile& file) {
  size_t slot = static_cast<size_t>(file.handle - FirstFileHandle);
  if (!file.open || file.handle < FirstFileHandle || slot >= openFiles.size() || !openFiles[slot].open) {
    std::fprintf(stderr, "pc: file operation on a file that is not open\n");
    emu::PowerOff(4);
  }
  return openFiles[slot];
}
}  // namespace

namespace emu {
void SetVirtualFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  virtualFiles[name] = bytes;
}
int OpenFileCount() {
  int count = 0;
  for (const OpenFile& f : openFiles) count += f.open;
  return count;
}
}  // namespace emu

void ClrScr() {
  emu::Pc().Enter();
  Front().ConsoleClear();
}

void Write(const ShortString& text) {
  emu::Pc().Enter();
  Front().ConsoleWrite(Bytes(text));
}

void WriteLn(const ShortString& text) {
  emu::Pc().Enter();
  Front().ConsoleWrite(Bytes(text) + "\n");
}

void WriteLn() {
  emu::Pc().Enter();
  Front().ConsoleWrite("\n");
}

void ReadLn(ShortString& line) {
  emu::Pc().Enter();
  std::string text = Front().ReadLine();
  line = ShortString();
  for (char c : text) line.AppendChar(static_cast<uint8_t>(c));
}

uint8_t ReadKey() {
  emu::Pc().Enter();
  if (scanPending) {
    scanPending = false;
    return pendingScan;
  }
  emu::Frontend::Key key = Front().WaitKey();
  if (key.ascii == 0) {
    scanPending = true;
    pendingScan = key.scan;
  }
  return key.ascii;
}

bool KeyPressed() {
  emu::Pc().Enter();
  return scanPending || Front().KeyWaiting();
}

bool FileOpen(DosFile& file, const ShortString& name) {
  emu::Pc().Enter();
  std::string path = Bytes(name);
  OpenFile opened;
  auto given = virtualFiles.find(path);
  if (given != virtualFiles.end()) {
    opened.bytes = given->second;
  } else {
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    uint8_t chunk[65536];
    size_t n;
    bool failed = false;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) opened.bytes.insert(opened.bytes.end(), chunk, chunk + n);
    failed = std::ferror(f) != 0;  // a folder opens but cannot be read
    std::fclose(f);
    if (failed) return false;
  }
  size_t slot = 0;
  while (slot < openFiles.size() && openFiles[slot].open) ++slot;  // DOS reuses closed handles
  if (slot == openFiles.size()) openFiles.emplace_back();
  opened.open = true;
  openFiles[slot] = std::move(opened);
  file.handle = static_cast<uint16_t>(FirstFileHandle + slot);
  file.open = true;
  return true;
}

void FileRead(DosFile& file, void* buffer, uint16_t count) {
  emu::Pc().Enter();
  OpenFile& f = Opened(file);
  if (f.position > f.bytes.size() || f.bytes.size() - f.position < count) RunError(100);
  std::memcpy(buffer, f.bytes.data() + f.position, count);
  f.position += count;
}

void FileSeek(DosFile& file, uint32_t position) {
  emu::Pc().Enter();
  OpenFile& f = Opened(file);
  if (position > f.bytes.size()) RunError(100);
  f.position = position;
}

uint32_t FileSize(DosFile& file) {
  emu::Pc().Enter();
  return static_cast<uint32_t>(Opened(file).bytes.size());
}

void FileClose(DosFile& file) {
  emu::Pc().Enter();
  if (file.open) Opened(file) = OpenFile();
  file.open = false;
}

void* GetMem(uint16_t size) {
  emu::Pc().Enter();
  void* block = emu::Pc().ArenaAlloc(size);
  if (block == nullptr) RunError(203);
  return block;
}

void FreeMem(void* block, uint16_t size) {
  emu::Pc().Enter();
  if (!emu::Pc().ArenaFree(block, size)) {
    std::fprintf(stderr, "pc: FreeMem of a block that GetMem did not give\n");
    emu::PowerOff(4);
  }
}

void BlockPoke(void* block, uint16_t offset, uint16_t value) {
  uint8_t* bytes = static_cast<uint8_t*>(block) + offset;
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

void Halt(uint8_t exitCode) {
  emu::Pc().Enter();
  emu::PowerOff(exitCode);
}

void SetErrorCleanup(void (*cleanup)()) { errorCleanup = cleanup; }

void RunError(uint8_t code) {
  const char* what = code == 100 ? "disk read error" : code == 203 ? "heap overflow error" : "error";
  if (errorCleanup != nullptr) {
    void (*cleanup)() = errorCleanup;
    errorCleanup = nullptr;  // a failure inside the cleanup must not loop
    cleanup();
  }
  WriteLn(ShortString("Runtime error ").AppendDecimal(code).Append(": ").Append(what));
  emu::PowerOff(code);
}

namespace emu {
void ResetDosRuntime() {
  openFiles.clear();
  scanPending = false;
  pendingScan = 0;
  errorCleanup = nullptr;
}
}  // namespace emu
