// The settings' table of docs/emulated-pc.md from the emulated PC's own
// table (settings_table.h): settings_doc <page> checks that the page has
// it (status 1 and the first row that differs), --write puts it there.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/emu/machine/settings_table.h"

namespace {

const char* const Header = "| variable | values | default |";

std::vector<std::string> TableRows() {
  std::vector<std::string> rows = {Header, "|---|---|---|"};
  for (const emu::Setting& setting : emu::AllSettings())
    rows.push_back(std::string("| `") + setting.name + "` | " + setting.meaning + " | " +
                   setting.defaultText + " |");
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  bool write = argc == 3 && std::string(argv[2]) == "--write";
  if (argc != 2 && !write) {
    std::fprintf(stderr, "usage: settings_doc <page.md> [--write]\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "settings_doc: cannot read %s\n", argv[1]);
    return 2;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  size_t start = 0;
  while (start < lines.size() && lines[start] != Header) ++start;
  if (start == lines.size()) {
    std::fprintf(stderr, "settings_doc: %s has no table headed \"%s\"\n", argv[1], Header);
    return 1;
  }
  size_t end = start;
  while (end < lines.size() && !lines[end].empty() && lines[end][0] == '|') ++end;

  std::vector<std::string> rows = TableRows();
  std::vector<std::string> shown(lines.begin() + start, lines.begin() + end);
  if (write) {
    lines.erase(lines.begin() + start, lines.begin() + end);
    lines.insert(lines.begin() + start, rows.begin(), rows.end());
    std::ostringstream text;
    for (const std::string& line : lines) text << line << '\n';
    std::ofstream out(argv[1], std::ios::trunc);
    if (!(out << text.str()) || !out.flush()) {
      std::fprintf(stderr, "settings_doc: cannot write %s\n", argv[1]);
      return 1;
    }
    return 0;
  }
  for (size_t i = 0; i < rows.size() || i < shown.size(); ++i) {
    if (i < rows.size() && i < shown.size() && rows[i] == shown[i]) continue;
    std::fprintf(stderr,
                 "settings_doc: %s's settings table differs from the settings table at its line %zu:\n"
                 "  the page:  %s\n  the table: %s\n(settings_doc %s --write puts the table there)\n",
                 argv[1], i + 1, i < shown.size() ? shown[i].c_str() : "(none)",
                 i < rows.size() ? rows[i].c_str() : "(none)", argv[1]);
    return 1;
  }
  std::printf("settings_doc: %s has the settings table\n", argv[1]);
  return 0;
}
