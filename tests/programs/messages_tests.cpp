// messages.txt, the table of the programs' Czech lines, held against what
// the programs print: each program's runs through its ways to succeed and
// to fail print no line the table lacks, and every line the table gives a
// program is printed by one of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "tests/support/file_text.h"
#include "tests/support/program_runner.h"

namespace {

struct Entry {
  std::set<std::string> programs;
  std::string line;
  std::regex pattern;
};

// A table line's text as a pattern: its placeholders stand for what a run prints there.
std::regex PatternOf(const std::string& line) {
  static const std::map<std::string, std::string> placeholders = {
      {"<n>", "[0-9]+"}, {"<hex>", "[0-9X ]{4}"}, {"<file>", "[a-z0-9_]+\\.pcx"}};
  std::string pattern;
  for (size_t i = 0; i < line.size();) {
    bool replaced = false;
    for (const auto& [name, part] : placeholders)
      if (line.compare(i, name.size(), name) == 0) {
        pattern += part, i += name.size(), replaced = true;
        break;
      }
    if (replaced) continue;
    if (std::string("\\^$.|?*+()[]{}").find(line[i]) != std::string::npos) pattern += '\\';
    pattern += line[i++];
  }
  return std::regex(pattern);
}

std::vector<Entry> Table() {
  std::vector<Entry> table;
  for (const std::string& line : Lines(FileText(DATA_DIR "/../messages.txt"))) {
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t'), second = line.find('\t', tab + 1);
    EXPECT_NE(second, std::string::npos) << line;
    if (second == std::string::npos) continue;
    Entry entry{{}, line.substr(tab + 1, second - tab - 1), {}};
    std::string programs = line.substr(0, tab) + ",";
    for (size_t at = 0, comma; (comma = programs.find(',', at)) != std::string::npos; at = comma + 1)
      entry.programs.insert(programs.substr(at, comma - at));
    entry.pattern = PatternOf(entry.line);
    table.push_back(entry);
  }
  return table;
}

// A data folder with some files changed: absent (empty contents) or replaced.
std::string DataWith(const std::map<std::string, std::vector<char>>& changed) {
  char pattern[] = "/tmp/messages_data.XXXXXX";
  std::string folder = mkdtemp(pattern);
  std::filesystem::copy(DATA_DIR, folder);
  for (const auto& [file, bytes] : changed) {
    std::filesystem::remove(folder + "/" + file);
    if (!bytes.empty())
      std::ofstream(folder + "/" + file, std::ios::binary).write(bytes.data(), bytes.size());
  }
  return folder;
}

std::vector<char> Bytes(const std::string& file) {
  std::string text = FileText(std::string(DATA_DIR "/") + file);
  return std::vector<char>(text.begin(), text.end());
}

// Lines a program prints that are no Czech message: empty lines, what the
// user typed, the font's file name, and the English lines of the library
// and the runtime.
bool NotCzech(const std::string& line) {
  static const std::regex english(
      "|OK|fixedsys\\.pcx|arial\\.pcx|missing\\.pcx|krajina\\.pcx|"
      "(XMS|VESA|PCX|CPU): .*|Runtime error .*");
  return std::regex_match(line, english);
}

TEST(Messages, TheTableHoldsEveryCzechLineEachProgramPrintsAndNoOther) {
  std::vector<char> badHeader = Bytes("pozadi.pcx"), noMarker = Bytes("pozadi.pcx");
  badHeader[1] = 3;
  noMarker[noMarker.size() - 769] = 0;
  const std::string noFonts = DataWith({{"fixedsys.pcx", {}}, {"arial.pcx", {}}});
  const std::string noPictures = DataWith({{"pozadi.pcx", {}}});
  const std::string badPicture = DataWith({{"pozadi.pcx", badHeader}});
  const std::string noPalette = DataWith({{"pozadi.pcx", noMarker}});
  const std::string game = "key x\nkey 3\nkey 3\nkey 3\nkey 3\nkey n\n";
  struct Run {
    const char* program;
    std::string script, setting, folder;
  } runs[] = {
      {"velmork", game, "", ""},
      {"velmork", game, "PC_XMS_HMA=off", ""},
      {"velmork", "", "", noFonts},
      {"velmork", "", "", noPictures},
      {"velmork", "", "", badPicture},
      {"velmork", "", "", noPalette},
      {"velmork", "", "PC_XMS_KB=600", ""},
      {"velmork", "", "PC_XMS=off", ""},
      {"velmork", "", "PC_XMS_KB=1200", ""},
      {"velmork", "key x\n", "PC_VESA=off", ""},
      {"velmork", "key x\n", "PC_VESA=refuse", ""},
      {"ringdemo", "key x\n", "", ""},
      {"ringdemo", "key x\n", "PC_MOUSE=off", ""},
      {"ringdemo", "key x\n", "PC_XMS_HMA=off", ""},
      {"ringdemo", "", "", noFonts},
      {"ringdemo", "key x\n", "PC_XMS=off", ""},
      {"ringdemo", "key x\n", "PC_XMS_KB=600", ""},
      {"ringdemo", "key x\n", "PC_VESA=off", ""},
      {"ringdemo", "key x\n", "PC_VESA=refuse", ""},
      {"pixo", "line krajina.pcx\nkey esc\n", "", ""},
      {"pixo", "line krajina.pcx\nkey esc\n", "PC_MOUSE=off", ""},
      {"pixo", "line krajina.pcx\nkey esc\n", "PC_XMS_HMA=off", ""},
      {"pixo", "line missing.pcx\nkey x\n", "", ""},
      {"pixo", "line krajina.pcx\nkey x\n", "PC_XMS_KB=700", ""},
      {"pixo", "line krajina.pcx\nkey x\n", "PC_VESA=off", ""},
      {"pixo", "line krajina.pcx\nkey x\n", "PC_VESA=refuse", ""},
      {"colortest", "key a\nkey b\nkey c\nkey d\n", "", ""},
      {"colortest", "key a\nkey b\nkey c\nkey d\n", "PC_XMS_HMA=off", ""},
      {"colortest", "", "PC_XMS=off", ""},
      {"colortest", "", "PC_XMS_KB=600", ""},
      {"colortest", "", "PC_VESA=off", ""},
      {"colortest", "", "PC_VESA=refuse", ""},
  };
  const std::vector<Entry> table = Table();
  std::set<std::pair<std::string, std::string>> printed;  // (program, table line)
  for (const Run& r : runs) {
    SCOPED_TRACE(std::string(r.program) + " " + r.setting + " in " + (r.folder.empty() ? "data" : r.folder));
    RunOptions options;
    options.snapshots = false;
    options.cwd = r.folder;
    if (!r.setting.empty()) options.env.push_back(r.setting);
    ProgramRun run = RunProgram(r.program, r.script, options);
    EXPECT_EQ(run.err, "");
    for (const std::string& line : Lines(run.out)) {
      const Entry* found = nullptr;
      for (const Entry& e : table)
        if (e.programs.count(r.program) != 0 && std::regex_match(line, e.pattern)) found = &e;
      if (found != nullptr)
        printed.insert({r.program, found->line});
      else
        EXPECT_TRUE(NotCzech(line)) << "not in messages.txt for " << r.program << ": " << line;
    }
  }
  // Lines no run here reaches: a refused XMS move and the evaluation's count check.
  const std::set<std::string> unreached = {"doslo h chybe XMS (<n>)", "error na 29r"};
  for (const Entry& e : table)
    for (const std::string& program : e.programs)
      if (unreached.count(e.line) == 0)
        EXPECT_EQ(printed.count({program, e.line}), 1u) << program << " never printed: " << e.line;
  for (const std::string& folder : {noFonts, noPictures, badPicture, noPalette})
    std::filesystem::remove_all(folder);
}

}  // namespace
