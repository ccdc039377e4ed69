// runtime.h on the emulated PC: console and keys through the frontend, files
// from the host's disk (or given bytes), GetMem from the DOS arena.
#include "pc/emu/machine/dos_runtime.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/emu/machine/dos_names.h"
#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/power.h"
#include "pc/runtime.h"
#include "pc/shared/device_names.h"
#include "pc/shared/key_split.h"
#include "pc/shared/run_error.h"

namespace {
using emu::OpenFile;
constexpr uint32_t ReadChunkBytes = 8192;
constexpr uint16_t FirstFileHandle = 5;  // 0 to 4 are the standard devices

std::string Bytes(const ShortString& text) {
  return std::string(reinterpret_cast<const char*>(text.bytes), text.length);
}

[[noreturn]] __attribute__((cold, noinline)) void NotOpen() {
  std::fprintf(stderr, "pc: file operation on a file that is not open\n");
  emu::PowerOff(4);
}

inline OpenFile& Opened(emu::Machine& pc, DosFile& file) {
  std::vector<OpenFile>& files = pc.dos().files;
  size_t slot = static_cast<size_t>(file.handle - FirstFileHandle);
  if (!file.open || file.handle < FirstFileHandle || slot >= files.size() || !files[slot].open) NotOpen();
  return files[slot];
}
}  // namespace

void ClrScr() { emu::EnterPc().frontend()->ConsoleClear(); }

void Write(const ShortString& text) { emu::EnterPc().frontend()->ConsoleWrite(Bytes(text)); }

void WriteLn(const ShortString& text) { emu::EnterPc().frontend()->ConsoleWrite(Bytes(text) + "\n"); }

void WriteLn() { emu::EnterPc().frontend()->ConsoleWrite("\n"); }

void ReadLn(ShortString& line) {
  std::string text = emu::EnterPc().frontend()->ReadLine();
  line = ShortString();
  for (char c : text) line.AppendChar(static_cast<uint8_t>(c));
}

uint8_t ReadKey() {
  emu::Machine& pc = emu::EnterPc();
  KeySplit& keys = pc.dos().keys;
  if (keys.Pending()) return keys.TakeScan();
  emu::Frontend::Key key = pc.frontend()->WaitKey();
  return keys.Split(key.ascii, key.scan, key.ascii == 0);
}

bool KeyPressed() {
  emu::Machine& pc = emu::EnterPc();
  return pc.dos().keys.Pending() || pc.frontend()->KeyWaiting();
}

namespace {
#ifdef __EMSCRIPTEN__
// The web page's machine has no disk, only the given files: a name not
// given is missing as it stands.
std::string DiskPath(const std::string&, const std::string& path) { return path; }

bool OpenDiskFile(emu::Frontend& front, const std::string& path, OpenFile&) {
  front.FileMissing(path);
  return false;
}
#else
bool Exists(const std::string& path) {
  struct stat about;
  return lstat(path.c_str(), &about) == 0;
}

// The host file a name opens: the start folder's; for a bare file name
// missing there, the data folder's (an installed program's own files). A
// name missing in both is the start folder's, as the missing-file line says.
std::string DiskPath(const std::string& data, const std::string& path) {
  std::string here = emu::FindIgnoringCase(path);
  if (data.empty() || path.empty() || path.find('/') != std::string::npos || Exists(here)) return here;
  std::string there = emu::FindIgnoringCase(data + "/" + path);
  return Exists(there) ? there : here;
}

// Only a regular file opens, as a DOS file would: a folder, a FIFO or a
// device is refused at once, and so is one too large for a DOS file size.
// A device or FIFO is refused before it is opened (opening one can act: a
// FIFO's waiting writer would be let go); should one take the file's place
// meanwhile, O_NONBLOCK keeps the open from waiting and fstat refuses it.
bool OpenDiskFile(emu::Frontend& front, const std::string& path, OpenFile& opened) {
  struct stat about;
  if (!path.empty() && stat(path.c_str(), &about) == 0 && !S_ISREG(about.st_mode)) return false;
  int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) front.FileMissing(path);
    return false;
  }
  if (fstat(fd, &about) != 0 || !S_ISREG(about.st_mode) || about.st_size > 0xFFFFFFFFll) {
    close(fd);
    return false;
  }
  opened.descriptor = fd;
  opened.size = static_cast<uint32_t>(about.st_size);
  return true;
}
#endif

void CloseFile(OpenFile& f) {
  if (f.descriptor >= 0) close(f.descriptor);
  f = OpenFile();
}
}  // namespace

bool FileOpen(DosFile& file, const ShortString& name) {
  emu::Machine& pc = emu::EnterPc();
  std::string path;
  if (!emu::DosNameToPath(Bytes(name), path)) return false;  // another drive: there is none
  if (IsDeviceName(name)) return false;                      // DOS would open a device
  OpenFile opened;
  if (const std::vector<uint8_t>* given = pc.dos().GivenFile(path)) {
    opened.bytes = *given;
    opened.size = static_cast<uint32_t>(opened.bytes.size());
  } else if (!OpenDiskFile(*pc.frontend(), DiskPath(pc.config().dataFolder, path), opened)) {
    return false;
  }
  std::vector<OpenFile>& files = pc.dos().files;
  size_t slot = 0;
  while (slot < files.size() && files[slot].open) ++slot;  // DOS reuses closed handles
  if (slot == files.size()) files.emplace_back();
  opened.open = true;
  files[slot] = std::move(opened);
  file.handle = static_cast<uint16_t>(FirstFileHandle + slot);
  file.open = true;
  return true;
}

namespace {
// Reads count bytes at offset, all of them: fewer means the file shrank
// since it was opened or the disk failed.
void ReadExactly(int descriptor, uint8_t* into, uint32_t count, uint32_t offset) {
  for (uint32_t done = 0; done < count;) {
    ssize_t n = pread(descriptor, into + done, count - done, static_cast<off_t>(offset) + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) RunError(100);
    done += static_cast<uint32_t>(n);
  }
}

// A read the chunk does not hold: a large one goes straight to the
// caller, a small one refills the chunk from the read's start.
__attribute__((noinline)) void ReadFromDisk(OpenFile& f, uint8_t* into, uint16_t count) {
  if (count >= ReadChunkBytes) return ReadExactly(f.descriptor, into, count, f.position);
  uint32_t length = f.size - f.position < ReadChunkBytes ? f.size - f.position : ReadChunkBytes;
  f.bytes.resize(length);
  f.chunkStart = f.position;
  ReadExactly(f.descriptor, f.bytes.data(), length, f.position);
  std::memcpy(into, f.bytes.data(), count);
}
}  // namespace

void FileRead(DosFile& file, void* buffer, uint16_t count) {
  OpenFile& f = Opened(emu::EnterPc(), file);
  if (f.position > f.size || f.size - f.position < count) RunError(100);
  uint8_t* into = static_cast<uint8_t*>(buffer);
  uint32_t at = f.position - f.chunkStart;
  bool inChunk = f.position >= f.chunkStart && at <= f.bytes.size() && f.bytes.size() - at >= count;
  if (inChunk)
    std::memcpy(into, f.bytes.data() + at, count);
  else
    ReadFromDisk(f, into, count);
  f.position += count;
}

void FileSeek(DosFile& file, uint32_t position) {
  OpenFile& f = Opened(emu::EnterPc(), file);
  if (position > f.size) RunError(100);
  f.position = position;
}

uint32_t FileSize(DosFile& file) { return Opened(emu::EnterPc(), file).size; }

void FileClose(DosFile& file) {
  emu::Machine& pc = emu::EnterPc();
  if (file.open) CloseFile(Opened(pc, file));
  file.open = false;
}

void* GetMem(uint16_t size) {
  void* block = emu::EnterPc().memory().ArenaAlloc(size);
  if (block == nullptr) RunError(203);
  return block;
}

void FreeMem(void* block, uint16_t size) {
  if (!emu::EnterPc().memory().ArenaFree(block, size)) {
    std::fprintf(stderr, "pc: FreeMem of a block that GetMem did not give\n");
    emu::PowerOff(4);
  }
}

void Halt(uint8_t exitCode) {
  emu::EnterPc();
  emu::PowerOff(exitCode);
}

void RunError(uint8_t code) {
  RunErrorCleanup();
  WriteLn(RunErrorLine(code));
  emu::PowerOff(code);
}

namespace emu {
void DosRuntime::GiveFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  givenFiles_[name] = bytes;
}

int DosRuntime::OpenFileCount() const {
  int count = 0;
  for (const OpenFile& f : files) count += f.open;
  return count;
}

// The given file named as DOS would name it (an exact match first), or none.
const std::vector<uint8_t>* DosRuntime::GivenFile(const std::string& path) const {
  auto exact = givenFiles_.find(path);
  if (exact != givenFiles_.end()) return &exact->second;
  for (const auto& [name, bytes] : givenFiles_)
    if (SameDosName(name, path)) return &bytes;
  return nullptr;
}

void DosRuntime::CloseAll() {
  for (OpenFile& f : files) CloseFile(f);
}
}  // namespace emu
