// File names as DOS takes them.
#include "pc/emu/machine/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace emu {
namespace {
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool Exists(const std::string& path) {
  struct stat about;
  return lstat(path.c_str(), &about) == 0;
}

// The entry of folder named like name without regard to case, or "".
std::string EntryIgnoringCase(const std::string& folder, const std::string& name) {
  std::vector<std::string> matches;
  if (DIR* dir = opendir(folder.empty() ? "." : folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (SameDosName(entry->d_name, name)) matches.push_back(entry->d_name);
    closedir(dir);
  }
  return matches.empty() ? "" : *std::min_element(matches.begin(), matches.end());
}
}  // namespace

bool DosNameToPath(const std::string& name, std::string& path) {
  path = name;
  if (path.size() >= 2 && path[1] == ':') {
    if (Upper(path[0]) != 'C') return false;
    path.erase(0, 2);
  }
  bool fromRoot = !path.empty() && path[0] == '\\';
  std::replace(path.begin(), path.end(), '\\', '/');
  if (fromRoot) path.erase(0, path.find_first_not_of('/'));
  return true;
}

bool SameDosName(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

namespace {
// Matches path folder by folder into found, as far as it exists; gives the
// start of the first part that does not, or npos when all of it does.
size_t MatchIgnoringCase(const std::string& path, std::string& found) {
  found = path[0] == '/' ? "/" : "";
  for (size_t start = path.find_first_not_of('/'); start != std::string::npos;) {
    size_t end = path.find('/', start);
    std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string next = found + part;
    if (!Exists(next)) {
      std::string entry = part == "." || part == ".." ? "" : EntryIgnoringCase(found, part);
      if (entry.empty()) return start;
      next = found + entry;
    }
    found = next;
    if (end == std::string::npos) break;
    found += '/';
    start = path.find_first_not_of('/', end);
  }
  return std::string::npos;
}
}  // namespace

std::string FindIgnoringCase(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string found;
  return MatchIgnoringCase(path, found) == std::string::npos ? found : path;
}

MissingEntry WhatIsMissing(const std::string& path) {
  MissingEntry missing;
  std::string found;
  size_t start = path.empty() ? 0 : MatchIgnoringCase(path, found);
  if (start == std::string::npos) return missing;
  size_t end = path.find('/', start);
  missing.name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
  missing.isFolder = end != std::string::npos && path.find_first_not_of('/', end) != std::string::npos;
  missing.folder = found.empty() ? "." : found;
  if (missing.folder.size() > 1 && missing.folder.back() == '/') missing.folder.pop_back();
  return missing;
}

}  // namespace emu
