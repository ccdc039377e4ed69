// Files written for the user: made whole under a temporary name of their
// own in the target's folder, then given the target's name, so that no name
// ever holds half a file and no symlink or file in the way is written through.
#pragma once
#ifdef PC_REAL_MODE
#error "pc/emu is the host build's PC; real mode uses pc/dos"
#endif
#include <cstdio>
#include <string>

namespace emu {

class NewFile {
 public:
  // What may happen to a name already in use when the file is finished.
  enum class InUse {
    ReplaceRegularFile,  // an earlier regular file goes (the same run's, or an old one); anything else stays
    Keep,                // nothing is replaced: the name in use is the caller's to skip
  };
  // Creates the temporary (O_CREAT | O_EXCL | O_NOFOLLOW) beside path.
  explicit NewFile(const std::string& path);
  ~NewFile();  // a file not finished is removed
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Where to write; null when the temporary could not be made (see error()).
  std::FILE* stream() const { return stream_; }
  // Writes out and closes the temporary, then gives it the name. False,
  // with error() set and the temporary removed, when any step failed.
  bool Finish(InUse inUse) { return Close() && Name(path_, inUse); }
  // The two steps of Finish: a closed file may try names until one is free.
  bool Close();
  bool Name(const std::string& path, InUse inUse);
  // Why it failed: the system's words, or why the name was not taken.
  const std::string& error() const { return error_; }
  // Name(path, Keep) failed only because path was taken: another may do.
  bool NameInUse() const { return nameInUse_; }

 private:
  void Fail(const std::string& why);
  std::string path_;
  std::FILE* stream_ = nullptr;
  std::string error_;
  bool nameInUse_ = false;
};

// Removes the temporary of a file being written, if any; async-signal-safe
// (for a run ended at once from a signal handler).
void RemoveUnfinishedFile();

}  // namespace emu
