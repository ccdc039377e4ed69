// dos.h on the emulated PC: console and keys through the frontend, files
// from the host's disk (or given bytes), GetMem from the DOS arena.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "pc/dos.h"
#include "pc/emu/machine/dos_runtime.h"
#include "pc/emu/machine/machine.h"
#include "pc/emu/machine/power.h"
#include "pc/shared/key_split.h"
#include "pc/shared/run_error.h"

namespace {
// A disk file is read where the program reads it (descriptor), a given
// one from its bytes; either way only the size is known at open.
struct OpenFile {
  bool open = false;
  int descriptor = -1;
  std::vector<uint8_t> bytes;
  uint32_t size = 0;
  uint32_t position = 0;
};
constexpr uint16_t FirstFileHandle = 5;  // 0 to 4 are the standard devices
std::map<std::string, std::vector<uint8_t>> virtualFiles;
std::vector<OpenFile> openFiles;  // by handle - FirstFileHandle
KeySplit keySplit;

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
  if (keySplit.Pending()) return keySplit.TakeScan();
  emu::Frontend::Key key = Front().WaitKey();
  return keySplit.Split(key.ascii, key.scan, key.ascii == 0);
}

bool KeyPressed() {
  emu::Pc().Enter();
  return keySplit.Pending() || Front().KeyWaiting();
}

namespace {
// Only a regular file opens, as a DOS file would: a folder, a FIFO or a
// device is refused at once, and so is one too large for a DOS file size.
// A device or FIFO is refused before it is opened (opening one can act: a
// FIFO's waiting writer would be let go); should one take the file's place
// meanwhile, O_NONBLOCK keeps the open from waiting and fstat refuses it.
bool OpenDiskFile(const std::string& path, OpenFile& opened) {
#ifdef __EMSCRIPTEN__
  (void)opened;
  Front().FileMissing(path);  // the web page's machine has no disk, only the given files
  return false;
#else
  struct stat about;
  if (!path.empty() && stat(path.c_str(), &about) == 0 && !S_ISREG(about.st_mode)) return false;
  int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) Front().FileMissing(path);
    return false;
  }
  if (fstat(fd, &about) != 0 || !S_ISREG(about.st_mode) || about.st_size > 0xFFFFFFFFll) {
    close(fd);
    return false;
  }
  opened.descriptor = fd;
  opened.size = static_cast<uint32_t>(about.st_size);
  return true;
#endif
}

void CloseFile(OpenFile& f) {
  if (f.descriptor >= 0) close(f.descriptor);
  f = OpenFile();
}
}  // namespace

bool FileOpen(DosFile& file, const ShortString& name) {
  emu::Pc().Enter();
  std::string path = Bytes(name);
  OpenFile opened;
  auto given = virtualFiles.find(path);
  if (given != virtualFiles.end()) {
    opened.bytes = given->second;
    opened.size = static_cast<uint32_t>(opened.bytes.size());
  } else if (!OpenDiskFile(path, opened)) {
    return false;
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
  if (f.position > f.size || f.size - f.position < count) RunError(100);
  if (f.descriptor < 0) {
    std::memcpy(buffer, f.bytes.data() + f.position, count);
  } else {
    uint8_t* into = static_cast<uint8_t*>(buffer);
    for (uint16_t done = 0; done < count;) {
      ssize_t n = pread(f.descriptor, into + done, count - done, static_cast<off_t>(f.position) + done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) RunError(100);  // the file shrank or the disk failed
      done = static_cast<uint16_t>(done + n);
    }
  }
  f.position += count;
}

void FileSeek(DosFile& file, uint32_t position) {
  emu::Pc().Enter();
  OpenFile& f = Opened(file);
  if (position > f.size) RunError(100);
  f.position = position;
}

uint32_t FileSize(DosFile& file) {
  emu::Pc().Enter();
  return Opened(file).size;
}

void FileClose(DosFile& file) {
  emu::Pc().Enter();
  if (file.open) CloseFile(Opened(file));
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

void RunError(uint8_t code) {
  RunErrorCleanup();
  WriteLn(RunErrorLine(code));
  emu::PowerOff(code);
}

namespace emu {
void ResetDosRuntime() {
  for (OpenFile& f : openFiles) CloseFile(f);
  openFiles.clear();
  keySplit.Reset();
  SetErrorCleanup(nullptr);
}
}  // namespace emu
