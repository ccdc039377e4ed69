// The programs' data files as tests change them: a file's bytes, and a copy
// of the data folder with some files replaced or taken away.
#pragma once
#include <stdint.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

// The bytes of data/<name>.
inline std::vector<uint8_t> DataFileBytes(const std::string& name) {
  std::ifstream in(std::string(DATA_DIR "/") + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A copy of the data folder, of the test's own, in which each file named in
// changed holds the bytes given, or is not there where they are none.
class DataFolderWith : public TempFolder {
 public:
  typedef std::map<std::string, std::vector<uint8_t>> Changes;
  explicit DataFolderWith(const Changes& changed) : TempFolder("data_with.") {
    std::filesystem::copy(DATA_DIR, path());
    for (const auto& [file, bytes] : changed) {
      std::filesystem::remove(*this / file);
      if (!bytes.empty())
        std::ofstream(*this / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }
};
