// The host programs' --help and manual page: how a program is started, where
// it finds its files, and the settings of the PC beneath it.
#include "pc/emu/frontend/help.h"

namespace emu {
namespace {
struct SettingHelp {
  const char* name;
  const char* meaning;
};

constexpr SettingHelp Settings[] = {
    {"PC_SCRIPT=<file>", "run headless from a script of events instead of in a window"},
    {"PC_SNAPSHOTS=<folder>", "a headless run saves the screen there at each key or line event"},
    {"PC_LAST_SCREEN=<file>", "a headless run saves the last graphics screen there as a PNG"},
    {"PC_SCALE=<n>", "the window's scale, 1 to 16 (default: the largest that fits)"},
    {"PC_SCREENSHOTS=<folder>", "where F12 saves its screenshots (default: the start folder)"},
    {"PC_XMS=off", "no XMS driver"},
    {"PC_XMS_KB=<n>", "extended memory in KB, 0 to 262144 (default 15360)"},
    {"PC_XMS_VERSION=<hex>", "the XMS version the driver gives (default 0300)"},
    {"PC_XMS_REVISION=<hex>", "the driver's revision (default 035F)"},
    {"PC_XMS_HMA=off", "no high memory area"},
    {"PC_VESA=off|refuse", "no VESA BIOS, or one that refuses mode 0111h"},
    {"PC_VESA_GRANULARITY=<n>", "window A's granularity in KB: 4, 8, 16, 32 or 64 (default 64)"},
    {"PC_VESA_READ_ONLY=on", "window A reported readable only"},
    {"PC_VESA_LINE_BYTES=<n>", "the bytes of a line, an even number from 1280 to 4096 (default 1280)"},
    {"PC_MOUSE=off|null", "no mouse driver: INT 33h points at an IRET, or is null"},
};

// Lines for --help; the manual page joins them.
constexpr const char* Files =
    "Files are named as DOS names them: \\ or / between folders, letters in either\n"
    "case. A name is looked for in the folder the program was started in; a bare\n"
    "file name not there, in the program's data folder (installed: share/velmork).";

// Text for roff: a backslash is \e, a leading dot or quote is escaped.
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
  for (const SettingHelp& s : Settings) std::fprintf(to, "  %-26s %s\n", s.name, s.meaning);
  std::fprintf(to, "A malformed setting is one line on stderr and exit status 2.\n");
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
  for (const SettingHelp& s : Settings)
    std::fprintf(to, ".TP\n.B %s\n%s\n", Roff(s.name).c_str(), Roff(s.meaning).c_str());
  std::fprintf(to,
               ".SH EXIT STATUS\nThe program's own exit code; 2 for a malformed setting or no display; "
               "3 for a script that does not fit the run; 4 for a snapshot that cannot be written; "
               "128 + n when ended by signal n.\n");
}

}  // namespace emu
