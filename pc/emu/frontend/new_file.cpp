// New files under a temporary name: created so that nothing in the way is
// followed or reused, written, closed and only then renamed into place.
#include "pc/emu/frontend/new_file.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace emu {
namespace {
// The temporary being written, for a signal handler to remove.
char unfinishedPath[PATH_MAX];
volatile sig_atomic_t unfinished = 0;

// Gives temporary its final name only if that name is free, so a name
// another file (or symlink) took meanwhile is never replaced.
int RenameIfFree(const char* temporary, const char* path) {
  if (renameat2(AT_FDCWD, temporary, AT_FDCWD, path, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (link(temporary, path) != 0) return -1;  // a file system without the flag
  unlink(temporary);
  return 0;
}
}  // namespace

NewFile::NewFile(const std::string& path) : path_(path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temporary =
        folder + "." + name + ".new-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    if (temporary.size() >= sizeof unfinishedPath) {
      errno = ENAMETOOLONG;
      break;
    }
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
    std::memcpy(unfinishedPath, temporary.c_str(), temporary.size() + 1);
    unfinished = 1;
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) close(fd), Fail(std::strerror(errno));
    return;
  }
  Fail(errno == EEXIST ? "no temporary name is free" : std::strerror(errno));
}

NewFile::~NewFile() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  RemoveUnfinishedFile();
}

void NewFile::Fail(const std::string& why) {
  error_ = why;
  RemoveUnfinishedFile();
}

bool NewFile::Close() {
  if (stream_ == nullptr) return false;
  bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
  int writeError = errno;
  bool closed = std::fclose(stream_) == 0;
  stream_ = nullptr;
  if (written && closed) return true;
  Fail(std::strerror(written ? errno : writeError));
  return false;
}

bool NewFile::Name(const std::string& path, InUse inUse) {
  if (!unfinished) return false;
  nameInUse_ = false;
  struct stat existing;
  if (inUse == InUse::ReplaceRegularFile) {
    if (lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
      Fail("the name is in use, not by a regular file; it stays as it is");
      return false;
    }
    if (rename(unfinishedPath, path.c_str()) != 0) {
      Fail(std::strerror(errno));
      return false;
    }
  } else if (RenameIfFree(unfinishedPath, path.c_str()) != 0) {
    if (errno == EEXIST) {
      nameInUse_ = true;  // the temporary stays for the next name
      error_ = "the name is in use";
      return false;
    }
    Fail(std::strerror(errno));
    return false;
  }
  unfinished = 0;
  return true;
}

void RemoveUnfinishedFile() {
  if (!unfinished) return;
  unlink(unfinishedPath);
  unfinished = 0;
}

}  // namespace emu
