// The host programs' --help and manual page: how a program is started, where
// it finds its files, and the settings of the PC beneath it (their table).
#include "pc/emu/frontend/help.h"

#include <cerrno>
#include <cstring>

#include "pc/emu/machine/settings_table.h"
#include "pc/emu/machine/shown_bytes.h"

namespace emu {
namespace {
// Lines for --help; the manual page joins them.
constexpr const char* Files =
    "Files are named as DOS names them: \\ or / between folders, letters in either\n"
    "case. A name is looked for in the folder the program was started in; a bare\n"
    "file name not there, in the program's data folder (installed: share/velmork).";

// How a setting is written: PC_XMS=off|on, PC_XMS_KB=<n>, ...
std::string Form(const Setting& s) {
  switch (s.kind) {
    case SettingKind::Words:
      return std::string(s.name) + "=" + s.words;
    case SettingKind::Decimal:
      return std::string(s.name) + "=<n>";
    case SettingKind::Hex:
      return std::string(s.name) + "=<hex>";
    case SettingKind::Text:
      break;
  }
  return std::string(s.name) + "=<path>";
}

// The table's meaning as plain text (it is written for the docs' Markdown),
// with its default.
std::string Meaning(const Setting& s) {
  std::string text;
  for (const char* c = s.meaning; *c != 0; ++c)
    if (*c != '`') text += *c;
  return text + " (default: " + s.defaultText + ")";
}

// text in lines of at most width, each after indent spaces.
std::string Wrapped(const std::string& text, size_t indent, size_t width) {
  std::string out, line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
      out += std::string(indent, ' ') + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return out + std::string(indent, ' ') + line + "\n";
}

// Text for roff: a backslash is \e, a hyphen \-, a leading dot or quote escaped.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text)
    out += c == '\\'  ? std::string("\\e")
           : c == '-' ? std::string("\\-")
                      : std::string(1, c == '\n' ? ' ' : c);
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}
}  // namespace

void PrintHelp(std::FILE* to, const std::string& program, const std::string& about) {
  std::fprintf(to, "usage: %s [--help]\n%s: %s, a DOS program on an emulated PC.\n", program.c_str(),
               program.c_str(), about.c_str());
  std::fprintf(to,
               "It opens a window (F12 a screenshot, Alt+Enter full screen); its text and the lines\n"
               "it asks for are in this terminal.\n%s\n\nSettings (environment variables):\n",
               Files);
  for (const Setting& s : AllSettings())
    std::fprintf(to, "  %s\n%s", Form(s).c_str(), Wrapped(Meaning(s), 6, 79).c_str());
  std::fprintf(to, "A malformed setting is one line on stderr and exit status 2.\n");
}

int AnswerCommandLine(int argc, char** argv, const char* about) {
  if (argc <= 1) return -1;
  auto isHelp = [](const char* arg) {
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
  };
  const char* slash = std::strrchr(argv[0], '/');
  std::string program = ShownBytes(slash ? slash + 1 : argv[0]);
  if (argc > 2 || !isHelp(argv[1])) {
    // The DOS program reads its input itself (pixo asks for its path): an
    // argument ignored would look taken.
    int refused = isHelp(argv[1]) ? 2 : 1;
    std::fprintf(stderr, "%s: takes no argument but --help, not %s\nusage: %s [--help]\n", program.c_str(),
                 ShownBytes(argv[refused]).c_str(), program.c_str());
    return 2;
  }
  PrintHelp(stdout, program, about);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: the help could not be written (%s)\n", program.c_str(), std::strerror(errno));
    return 4;
  }
  return 0;
}

void PrintManPage(std::FILE* to, const std::string& program, const std::string& about) {
  std::fprintf(to, ".TH %s 6\n.SH NAME\n%s \\- %s\n", Roff(program).c_str(), Roff(program).c_str(),
               Roff(about).c_str());
  std::fprintf(to, ".SH SYNOPSIS\n.B %s\n[\\fB\\-\\-help\\fR]\n", Roff(program).c_str());
  std::fprintf(to,
               ".SH DESCRIPTION\n.B %s\nis %s, a DOS program run on an emulated PC. It opens a window; "
               "F12 saves a screenshot, Alt+Enter toggles full screen, closing the window or Ctrl+C "
               "ends it. Its text, and the lines it asks for, are in the terminal it was started from.\n"
               ".PP\n%s\n",
               Roff(program).c_str(), Roff(about).c_str(), Roff(Files).c_str());
  std::fprintf(to, ".SH ENVIRONMENT\n");
  for (const Setting& s : AllSettings())
    std::fprintf(to, ".TP\n.B %s\n%s\n", Roff(Form(s)).c_str(), Roff(Meaning(s)).c_str());
  std::fprintf(to,
               ".PP\nA malformed setting is one line on stderr and exit status 2.\n"
               ".SH EXIT STATUS\nThe program's own exit code; 2 for a malformed setting or no display; "
               "3 for a script that does not fit the run, a console input that has ended or a lost "
               "connection to the X server; 4 for a snapshot or a headless run's console output that cannot "
               "be written, or a call the PC refuses as a fault; "
               "128 + n when ended by signal n.\n");
}

}  // namespace emu
