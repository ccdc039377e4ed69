// Keys typed in the terminal a program was started from, through a real
// pseudo-terminal: the DOS keys each sequence gives, and whether each
// program ends or goes on. The programs run in windows under Xvfb (the
// window frontend is the one that reads a terminal); skipped without it.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/demos_model.h"
#include "tests/support/launched_program.h"
#include "tests/support/x_display.h"

namespace {

// Each case as a terminal sends it, and the DOS keys it must give, as
// echo_keys writes them (none: the sequence is dropped whole).
struct TypedCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> keys;
};
const std::vector<TypedCase>& TypedCases() {
  static const std::vector<TypedCase> cases = {
      {"Esc alone", "\x1b", {"27"}},
      {"Ctrl+Right", "\x1b[1;5C", {"0 77"}},
      {"Shift+Up", "\x1b[1;2A", {"0 72"}},
      {"F12", "\x1b[24~", {}},
      {"F1 of the Linux console", "\x1b[[A", {"0 59"}},
      {"F1 of rxvt", "\x1b[11~", {"0 59"}},
      {"Up in application mode", "\x1bOA", {"0 72"}},
      {"F1 to F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {"0 59", "0 60", "0 61", "0 62"}},
      {"F5 to F10",
       "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {"0 63", "0 64", "0 65", "0 66", "0 67", "0 68"}},
      {"Home End PgUp PgDn Ins Del",
       "\x1b[H\x1b[F\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
       {"0 71", "0 79", "0 73", "0 81", "0 82", "0 83"}},
  };
  return cases;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A program started from a terminal of its own, with a window on the test
// server when it opens one.
class TypedAtTerminal : public LaunchedProgram {
 public:
  explicit TypedAtTerminal(const std::string& name)
      : LaunchedProgram(name,
                        Options({"DISPLAY=" + Server().display, "PC_SCALE=1", "PC_SCRIPT"}, Input::Terminal)),
        name_(name) {}
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(terminal(), bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // Raw mode: the program is at a key wait (or between two of its tests).
  bool WaitForKeyWait() {
    return WaitUntil(
        [&] {
          termios modes{};
          return tcgetattr(terminal(), &modes) == 0 && !(modes.c_lflag & ICANON);
        },
        10000);
  }
  bool OpenWindow() {
    window = Server().X("timeout 20 xdotool search --sync --onlyvisible --name '^" + name_ + " ' | head -1");
    return !window.empty();
  }
  bool WaitForScreen(const std::function<bool(const std::vector<uint16_t>&)>& wanted) {
    return WaitUntil(
        [&] {
          std::vector<uint16_t> pixels;
          return WindowScreenshot(window, pixels) && wanted(pixels);
        },
        10000);
  }
  bool Running() { return Wait(0) == -2; }
  std::string window;

 private:
  std::string name_;
};

#define NEED_X() \
  if (!Server().problem.empty()) GTEST_SKIP() << "terminal tests skipped: " << Server().problem

// Every case, read by waiting for a key and by testing for one in a loop:
// exactly its keys, in order, nothing more; Ctrl+C ends the run by SIGINT.
// A lone Esc is shown by its own line arriving, before anything else is typed.
TEST(TerminalKeys, EachSequenceGivesExactlyItsDosKeysWaitingOrPolling) {
  NEED_X();
  TypedAtTerminal program("echo_keys");
  ASSERT_TRUE(program.WaitForKeyWait()) << program.Err();
  std::string expected;
  for (const char* mode : {"w", "p"}) {
    program.Type(mode);
    expected += std::to_string(mode[0]) + "\n";
    for (const TypedCase& c : TypedCases()) {
      SCOPED_TRACE(std::string(mode) + ": " + c.what);
      for (const std::string& key : c.keys) expected += key + "\n";
      bool loneEsc = c.bytes == "\x1b";
      program.Type(loneEsc ? c.bytes : c.bytes + ".");
      if (!loneEsc) expected += "46\n";
      EXPECT_TRUE(WaitUntil([&] { return program.Out().size() >= expected.size(); }));
      ASSERT_EQ(program.Out(), expected);
    }
  }
  program.Type("\x03");
  EXPECT_EQ(program.Wait(), LaunchedProgram::KilledBy + SIGINT);
  EXPECT_TRUE(Contains(program.Err(), "pc: stopped by SIGINT")) << program.Err();
  EXPECT_EQ(program.Out(), expected);
}

// The DOS reads a case's keys take: an extended key is two.
int Reads(const TypedCase& c) {
  int reads = 0;
  for (const std::string& key : c.keys) reads += key[0] == '0' ? 2 : 1;
  return reads;
}

// Each program meets each case and ends or goes on as its keys say;
// going on is shown by what it does next. colortest shows its next
// picture at each read; pixo moves its picture by the arrows and ends at
// Esc; velmork leaves its intro at any key; ringdemo ends at any key and
// otherwise follows the mouse.
TEST(TerminalKeys, EachProgramEndsOrGoesOnAsItsKeysSay) {
  NEED_X();
  const reference::Picture& landscape = demos_model::Landscape();
  for (const TypedCase& c : TypedCases()) {
    SCOPED_TRACE(c.what);
    {
      SCOPED_TRACE("colortest");
      TypedAtTerminal program("colortest");
      ASSERT_TRUE(program.OpenWindow());
      ASSERT_TRUE(program.WaitForKeyWait());
      program.Type(c.bytes);
      if (c.bytes == "\x1b") {  // the Esc wait ends before "a" is typed
        ASSERT_TRUE(program.WaitForScreen(
            [](const std::vector<uint16_t>& p) { return p[0] == demos_model::Gradient(2, 0, 0); }));
      }
      program.Type("a");  // one read more
      int shown = 1 + Reads(c) + 1;
      if (shown <= 4) {
        EXPECT_TRUE(program.WaitForScreen([&](const std::vector<uint16_t>& p) {
          for (int y = 0; y < 480; y += 7)
            for (int x = 0; x < 640; x += 7)
              if (p[y * 640 + x] != demos_model::Gradient(shown, x, y)) return false;
          return true;
        })) << "picture "
            << shown;
        program.Type("abcd");
      }
      EXPECT_EQ(program.Wait(), 0);
    }
    {
      SCOPED_TRACE("pixo");
      TypedAtTerminal program("pixo");
      ASSERT_TRUE(WaitUntil([&] { return Contains(program.Out(), "zadej cestu k obrazku:\n"); }));
      program.Type("krajina.pcx\n");
      ASSERT_TRUE(program.OpenWindow());
      ASSERT_TRUE(program.WaitForKeyWait());
      program.Type(c.bytes);
      if (c.bytes == "\x1b") {
        EXPECT_EQ(program.Wait(), 0);
        continue;
      }
      int left = 10, top = 0;  // the picture's place after the probe, a Right arrow
      for (const std::string& key : c.keys) {
        left += key == "0 77" ? 10 : key == "0 75" ? -10 : 0;
        top += key == "0 80" ? 10 : key == "0 72" ? -10 : 0;
      }
      program.Type("\x1b[C");
      EXPECT_TRUE(program.WaitForScreen([&](const std::vector<uint16_t>& p) {
        return p[100 * 640 + 100] == landscape.pixels[(100 - top) * 320 + 100 - left] &&
               p[370 * 640 + 430] == 0xF800;
      })) << left
          << ", " << top;
      program.Type("\x1b");
      EXPECT_EQ(program.Wait(), 0);
    }
    {
      SCOPED_TRACE("velmork");  // its intro waits for any key; no key ends it
      TypedAtTerminal program("velmork");
      ASSERT_TRUE(program.OpenWindow());
      ASSERT_TRUE(program.WaitForKeyWait());
      std::vector<uint16_t> intro;
      ASSERT_TRUE(WaitUntil([&] { return WindowScreenshot(program.window, intro) && intro[0] != 0; }));
      program.Type(c.bytes);
      if (c.keys.empty()) program.Type("1");  // the sequence gave nothing: this key leaves the intro
      EXPECT_TRUE(program.WaitForScreen([&](const std::vector<uint16_t>& p) { return p != intro; }));
      EXPECT_TRUE(program.Running());
      program.Signal(SIGTERM);
      EXPECT_EQ(program.Wait(), LaunchedProgram::KilledBy + SIGTERM);
    }
    {
      SCOPED_TRACE("ringdemo");
      TypedAtTerminal program("ringdemo");
      ASSERT_TRUE(program.OpenWindow());
      ASSERT_TRUE(program.WaitForKeyWait());
      program.Type(c.bytes);
      if (!c.keys.empty()) {
        EXPECT_EQ(program.Wait(), 0);
        continue;
      }
      Server().X("xdotool mousemove --window " + program.window + " 100 100");
      EXPECT_TRUE(program.WaitForScreen([](const std::vector<uint16_t>& p) {
        return p[239 * 640 + 578] == 0xFFFF && p[239 * 640 + 579] == 0;  // the ring through (100, 100)
      }));
      program.Type("q");
      EXPECT_EQ(program.Wait(), 0);
    }
  }
}

// Ctrl+C in the terminal ends each program by SIGINT, with its line.
TEST(TerminalKeys, CtrlCEndsEveryProgramBySigint) {
  NEED_X();
  for (const char* name : {"velmork", "ringdemo", "pixo", "colortest"}) {
    SCOPED_TRACE(name);
    TypedAtTerminal program(name);
    if (std::string(name) == "pixo") {
      ASSERT_TRUE(WaitUntil([&] { return Contains(program.Out(), "zadej cestu k obrazku:\n"); }));
      program.Type("krajina.pcx\n");
    }
    ASSERT_TRUE(program.OpenWindow());
    ASSERT_TRUE(program.WaitForKeyWait());
    program.Type("\x03");
    EXPECT_EQ(program.Wait(), LaunchedProgram::KilledBy + SIGINT);
    EXPECT_TRUE(Contains(program.Err(), "pc: stopped by SIGINT")) << program.Err();
  }
}

}  // namespace
