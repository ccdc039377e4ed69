// The DOS runtime's state on the emulated PC: the program's open files, the
// extended key half read and the files given by their bytes.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "pc/shared/key_split.h"

namespace emu {

// A file the program opened. A disk file is read where the program reads
// it (descriptor) through a chunk of its bytes held ahead, so that the
// loaders' small reads cost no system call each; a given file is read from
// its bytes. Either way only the size is known at open.
struct OpenFile {
  bool open = false;
  int descriptor = -1;
  std::vector<uint8_t> bytes;  // a given file's bytes, or a disk file's chunk
  uint32_t chunkStart = 0;     // a disk file's offset of bytes[0]
  uint32_t size = 0;
  uint32_t position = 0;
};

// What the runtime of runtime.h (dos_runtime.cpp) keeps for one machine.
struct DosRuntime {
  DosRuntime() = default;
  DosRuntime(const DosRuntime&) = delete;
  DosRuntime& operator=(const DosRuntime&) = delete;
  ~DosRuntime() { CloseAll(); }
  // What DOS does when a program ends: its files are closed.
  void CloseAll();
  // A file the program may open, given by its bytes instead of a disk file
  // (tests, fuzzing and the web page hand files over this way); the given
  // file of that name before is replaced.
  void GiveFile(const std::string& name, const std::vector<uint8_t>& bytes);
  // The given file that the DOS path names (an exact match first), or none.
  const std::vector<uint8_t>* GivenFile(const std::string& path) const;
  // Files open now, to check that every opened file was closed.
  int OpenFileCount() const;

  std::vector<OpenFile> files;  // by handle - FirstFileHandle
  KeySplit keys;

 private:
  std::map<std::string, std::vector<uint8_t>> givenFiles_;  // by name as given
};

}  // namespace emu
