// Writes the web page's tables (tables.js) from the C++ side: the programs
// of programs.txt as the build reads them, the programs' console lines with
// their English (messages.txt), the DOS codes of the keys, the kinds of
// input the page hands the web frontend and the machine's settings the
// address may name. The page reads these tables only, so it cannot drift
// from the frontends or the floppy's README.
// page_tables <output> <messages.txt> (<program> <data files> <touch keys> <chooser text>)...
// (the files and keys comma-separated, - for none)
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

#include "pc/emu/frontend/dos_keys.h"
#include "pc/emu/frontend/page_inputs.h"
#include "pc/emu/machine/settings_table.h"

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

// "a,b" as ['a', 'b']; "-" is none.
std::string List(const std::string& items) {
  std::string out = "[";
  size_t start = 0;
  while (items != "-" && start <= items.size()) {
    size_t comma = items.find(',', start);
    if (comma == std::string::npos) comma = items.size();
    out += (start ? ", " : "") + Quoted(items.substr(start, comma - start));
    start = comma + 1;
  }
  return out + "]";
}

// messages.txt's lines (<programs> TAB <line as printed> TAB <English>;
// # and empty lines are comments) as the table's entries, each
// [programs (comma-separated), line, English]; false, with the line's
// number in error, for a line of another shape.
bool Messages(const char* path, std::string& js, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = std::string("cannot read ") + path;
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    size_t first = line.find('\t'), second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (first == 0 || second == std::string::npos || second == first + 1 || second + 1 == line.size() ||
        line.find('\t', second + 1) != std::string::npos) {
      error = std::string(path) + ":" + std::to_string(number) + ": not <programs> TAB <line> TAB <English>";
      return false;
    }
    js += "    [" + Quoted(line.substr(0, first)) + ", " +
          Quoted(line.substr(first + 1, second - first - 1)) + ", " + Quoted(line.substr(second + 1)) +
          "],\n";
  }
  return true;
}

// The address's name of a setting: PC_XMS_KB is xms_kb.
std::string AddressName(const char* variable) {
  std::string name = variable + 3;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (argc - 3) % 4 != 0) {
    std::fprintf(stderr, "usage: page_tables <output> <messages.txt> (<program> <files> <keys> <text>)...\n");
    return 2;
  }
  std::string js =
      "// The page's tables, made by the web build from the C++ side (tools/web/page_tables.cpp).\n"
      "'use strict';\nconst PAGE_TABLES = {\n  programs: [\n";
  for (int i = 3; i < argc; i += 4)
    js += "    { name: " + Quoted(argv[i]) + ", files: " + List(argv[i + 1]) +
          ", keys: " + List(argv[i + 2]) + ", text: " + Quoted(argv[i + 3]) + " },\n";
  js += "  ],\n  messages: [\n";
  std::string error;
  if (!Messages(argv[2], js, error)) {
    std::fprintf(stderr, "page_tables: %s\n", error.c_str());
    return 2;
  }
  js += "  ],\n  keys: {\n";
  for (const emu::DosKey& key : emu::DosKeys)
    js += "    " + std::string(key.name) + ": [" + std::to_string(key.code.ascii) + ", " +
          std::to_string(key.code.scan) + "],\n";
  js += "  },\n  inputs: {\n";
  for (const emu::PageInputName& input : emu::PageInputs)
    js += "    " + std::string(input.name) + ": " + std::to_string(input.kind) + ",\n";
  js += "  },\n  settings: {\n";
  for (const emu::Setting& setting : emu::AllSettings())
    if (setting.scope == emu::SettingScope::Machine)
      js += "    " + AddressName(setting.name) + ": " + Quoted(setting.name) + ",\n";
  js += "  },\n};\n";

  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr || std::fputs(js.c_str(), out) < 0 || std::fclose(out) != 0) {
    std::fprintf(stderr, "page_tables: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
