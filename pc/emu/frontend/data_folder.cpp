// An installed program's data folder, from where the program itself is:
// the relative path from bin/ to it comes from the build (INSTALLED_DATA),
// so a package unpacked anywhere still finds its files.
#include "pc/emu/frontend/data_folder.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace emu {
std::string InstalledDataFolder() {
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "";
  std::string program(self, static_cast<size_t>(length));
  std::string folder = program.substr(0, program.rfind('/') + 1) + INSTALLED_DATA;
  struct stat about;
  return stat(folder.c_str(), &about) == 0 && S_ISDIR(about.st_mode) ? folder : "";
}
}  // namespace emu
