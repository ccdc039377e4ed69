// Writes the web page's tables (tables.js) from the C++ side: the programs
// of programs.txt as the build reads them, the DOS codes of the keys, the
// kinds of input the page hands the web frontend and the machine's settings
// the address may name. The page reads these
// tables only, so it cannot drift from the frontends.
// page_tables <output> (<program> <data files> <touch keys> <chooser text>)...
// (the files and keys comma-separated, - for none)
#include <cctype>
#include <cstdio>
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

// The address's name of a setting: PC_XMS_KB is xms_kb.
std::string AddressName(const char* variable) {
  std::string name = variable + 3;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (argc - 2) % 4 != 0) {
    std::fprintf(stderr, "usage: page_tables <output> (<program> <files> <keys> <text>)...\n");
    return 2;
  }
  std::string js =
      "// The page's tables, made by the web build from the C++ side (tools/web/page_tables.cpp).\n"
      "'use strict';\nconst PAGE_TABLES = {\n  programs: [\n";
  for (int i = 2; i < argc; i += 4)
    js += "    { name: " + Quoted(argv[i]) + ", files: " + List(argv[i + 1]) +
          ", keys: " + List(argv[i + 2]) + ", text: " + Quoted(argv[i + 3]) + " },\n";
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
