// How a run in a real window under Xvfb lives and ends: stop signals in
// every mode, Ctrl+C in the window, signals ignored from the start, a lost
// X connection (also at any moment of the window's life), Ctrl+Z, a job in
// the background, the cost of waiting, input that ends, missing files, the
// console, no display and a bad scale. Skipped, with a message, where Xvfb cannot start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "pc/emu/frontend/snapshot.h"
#include "tests/support/demos_model.h"
#include "tests/support/launched_program.h"
#include "tests/support/program_runner.h"
#include "tests/support/reference_screen.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windowed_program.h"
#include "tests/support/x_display.h"

namespace {

// Every signal that ends a run, in each mode: headless with snapshots (pixo
// moving its picture), in a window (ringdemo), at a line prompt in the
// terminal (pixo). The run dies by the signal, the terminal is normal again
// (a window run's stdin is also a pipe or /dev/null for some signals),
// the console text so far is out, every snapshot is whole, and one line says
// what was stopped, after the line being typed.
TEST(Window, EachStopSignalEndsTheRunInEveryModeByTheSignalItself) {
  enum class Mode { HeadlessWithSnapshots, Window, TextPrompt };
  const std::string pixoIntro = "\n\npixo 1.0 - prohlizec obrazku, tym Velmork 2026\n";
  TempFolder temp("stop_signals_");
  std::string folder = temp.path(), snapshots = folder + "/snap", script = folder + "/script.txt";
  std::string arrows;
  for (int i = 0; i < 3000; ++i) arrows += i % 2 ? "key left\n" : "key right\n";
  std::ofstream(script) << "line krajina.pcx\nkey x\n" + arrows + "key esc\n";
  for (Mode mode : {Mode::HeadlessWithSnapshots, Mode::Window, Mode::TextPrompt}) {
    if (mode != Mode::HeadlessWithSnapshots && !Server().problem.empty()) {
      std::printf("the window and prompt cases skipped: %s\n", Server().problem.c_str());
      break;
    }
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2}) {
      SCOPED_TRACE("mode " + std::to_string(static_cast<int>(mode)) + ", signal " + std::to_string(number));
      (void)!std::system(("rm -rf " + snapshots + " && mkdir " + snapshots).c_str());
      // A window run ends so whatever its stdin is: a terminal, a pipe, /dev/null.
      LaunchedProgram::Input input = LaunchedProgram::Input::Terminal;
      if (mode == Mode::Window && (number == SIGINT || number == SIGTERM))
        input = number == SIGINT ? LaunchedProgram::Input::Text : LaunchedProgram::Input::DevNull;
      LaunchedProgram::Options options({"DISPLAY=" + Server().display, "PC_SCALE=1", "PC_SCRIPT"}, input);
      if (mode == Mode::HeadlessWithSnapshots)
        options.env = {"PC_SCRIPT=" + script, "PC_SNAPSHOTS=" + snapshots};
      std::unique_ptr<LaunchedProgram> launched;
      std::unique_ptr<WindowedProgram> windowed;
      LaunchedProgram* program = nullptr;
      std::string blocks;  // what the stop line says of the blocks in use
      if (mode == Mode::HeadlessWithSnapshots) {
        program = (launched = std::make_unique<LaunchedProgram>("pixo", options)).get();
        ASSERT_TRUE(WaitUntil([&] { return Lines(Shell("ls " + snapshots)).size() >= 3; }));
        blocks = "; 2 XMS blocks (766 KB) were in use";  // the picture's 126 KB and the frame
      } else if (mode == Mode::Window) {
        program = (windowed = std::make_unique<WindowedProgram>("ringdemo", options)).get();
        ASSERT_FALSE(windowed->window.empty());
        blocks = "; 1 XMS block (640 KB) was in use";
      } else {
        program = (launched = std::make_unique<LaunchedProgram>("pixo", options)).get();
        ASSERT_TRUE(WaitUntil([&] { return Contains(program->Out(), "zadej cestu k obrazku:\n"); }));
        termios modes{};
        ASSERT_TRUE(WaitUntil(
            [&] { return tcgetattr(program->terminal(), &modes) == 0 && (modes.c_lflag & ICANON); }));
        ASSERT_EQ(write(program->terminal(), "kraj", 4), 4);  // typed, not yet entered
        ASSERT_TRUE(WaitUntil([&] { return Contains(program->TerminalOutput(), "kraj"); }));
      }
      if (mode == Mode::TextPrompt && number == SIGINT)
        ASSERT_EQ(write(program->terminal(), "\x03", 1), 1);  // Ctrl+C itself
      else
        program->Signal(number);
      EXPECT_EQ(program->Wait(), LaunchedProgram::KilledBy + number);
      std::string stopLine = std::string("pc: stopped by SIG") + sigabbrev_np(number) + blocks + "\n";
      std::string err = program->Err(), out = program->Out();
      EXPECT_EQ(err.substr(err.size() < stopLine.size() ? 0 : err.size() - stopLine.size()), stopLine) << err;
      EXPECT_EQ(err.find("still allocated"), std::string::npos) << err;
      termios modes{};
      if (input == LaunchedProgram::Input::Terminal) {
        ASSERT_EQ(tcgetattr(program->terminal(), &modes), 0);
        EXPECT_TRUE((modes.c_lflag & ICANON) && (modes.c_lflag & ECHO));
      }
      if (mode == Mode::HeadlessWithSnapshots) {
        EXPECT_EQ(out.rfind(pixoIntro, 0), 0u) << out;
        EXPECT_TRUE(Contains(out, "zadej cestu k obrazku:\nkrajina.pcx\n")) << out;
        EXPECT_EQ(NotWholePngs(snapshots), std::vector<std::string>{});
      } else if (mode == Mode::Window) {
        EXPECT_EQ(out.rfind("Graficky font 1 byl nahran do pameti...\n", 0), 0u) << out;
      } else {
        EXPECT_EQ(out.rfind(pixoIntro, 0), 0u) << out;
        EXPECT_EQ(out.substr(out.size() - 23), "zadej cestu k obrazku:\n");
        std::string shown = program->TerminalOutput(), ended = number == SIGINT ? "aj^C\r\n" : "kraj\r\n";
        EXPECT_EQ(shown.substr(shown.size() < ended.size() ? 0 : shown.size() - ended.size()), ended);
      }
    }
  }
}

// Ctrl+C pressed in the window is Ctrl+C typed in the terminal: the same
// last line, and death by SIGINT.
TEST(Window, CtrlCInTheWindowEndsTheRunAsInTheTerminal) {
  NEED_X();
  std::string lastLines[2];
  for (bool inWindow : {false, true}) {
    SCOPED_TRACE(inWindow ? "window" : "terminal");
    WindowedProgram program("ringdemo", LaunchedProgram::Options{{}, LaunchedProgram::Input::Terminal});
    ASSERT_FALSE(program.window.empty());
    if (inWindow)
      program.Key("ctrl+c");
    else
      ASSERT_EQ(write(program.terminal(), "\x03", 1), 1);
    EXPECT_EQ(program.Exit(), LaunchedProgram::KilledBy + SIGINT);
    std::string err = program.Err();
    lastLines[inWindow] = err.substr(err.rfind('\n', err.size() - 2) + 1);
  }
  EXPECT_EQ(lastLines[1], lastLines[0]);
  EXPECT_EQ(lastLines[0], "pc: stopped by SIGINT; 1 XMS block (640 KB) was in use\n");
  Server().X("xdotool keyup ctrl+c");
}

// A stop signal the program was started with ignored (nohup's SIGHUP, a
// shell's & leaving SIGINT and SIGQUIT) stays ignored: sent, it changes
// nothing, and the program ends on its own keys.
TEST(Window, ASignalIgnoredAtTheStartStaysIgnored) {
  NEED_X();
  for (int number : {SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(sigabbrev_np(number));
    LaunchedProgram::Options options;
    options.ignoredSignals = {number};
    WindowedProgram program("colortest", options);
    ASSERT_FALSE(program.window.empty());
    program.Signal(number);
    program.Key("a b c d");
    EXPECT_EQ(program.Exit(), 0);
    EXPECT_FALSE(Contains(program.Err(), "stopped by")) << program.Err();
    Server().X("xdotool keyup d");
  }
}

// The X connection lost while velmork waits for a key: the server killed,
// or the program's connection killed by another client (what xkill does).
// The run ends within a second, its terminal back in normal mode.
TEST(Window, ALostXConnectionEndsTheRunWithinASecondWithStatus3) {
  NEED_X();
  for (bool serverKilled : {true, false})
    for (int round = 0; round < 20; ++round) {
      SCOPED_TRACE(std::string(serverKilled ? "server killed, round " : "windowkill, round ") +
                   std::to_string(round));
      std::unique_ptr<XServer> own = serverKilled ? std::make_unique<XServer>() : nullptr;
      XServer& server = serverKilled ? *own : Server();
      ASSERT_FALSE(server.display.empty()) << server.problem;
      LaunchedProgram program(
          "velmork", LaunchedProgram::Options{{"DISPLAY=" + server.display, "PC_SCALE=1", "PC_SCRIPT"},
                                              LaunchedProgram::Input::Terminal});
      std::string window = server.X("timeout " + std::to_string(HangGuardMs / 1000) +
                                    " xdotool search --sync --onlyvisible --name '^velmork ' | head -1");
      ASSERT_FALSE(window.empty());
      if (serverKilled)
        server.Kill();
      else
        server.X("xdotool windowkill " + window);
      ASSERT_EQ(program.Wait(), 3) << program.Err();
      EXPECT_TRUE(Contains(program.Err(), "pc: the connection to the X server " + server.display +
                                              " was lost; the run ends\n"))
          << program.Err();
      termios modes{};
      ASSERT_EQ(tcgetattr(program.terminal(), &modes), 0);
      EXPECT_TRUE((modes.c_lflag & ICANON) && (modes.c_lflag & ECHO));
    }
}

// The X server killed at any moment of a window's life, from the start of
// the program (or from pixo's path typed, as its window opens) to 190 ms
// on: each run ends either as one that found no display (status 2) or
// with the lost connection's line (status 3), and nothing else on stderr:
// never a signal, never Xlib's own message.
TEST(Window, TheXServerLostAtAnyMomentIsOneLineAndItsStatus) {
  NEED_X();
  const std::string keysNote = "pc: keys may be typed in the window or in this terminal\n";
  for (const char* name : {"pixo", "velmork", "ringdemo", "colortest"})
    for (int moment = 0; moment < 200; moment += 10) {
      SCOPED_TRACE(std::string(name) + " lost at " + std::to_string(moment) + " ms");
      XServer server;
      ASSERT_FALSE(server.display.empty()) << server.problem;
      bool pixo = std::string(name) == "pixo";
      LaunchedProgram program(name,
                              LaunchedProgram::Options{
                                  {"DISPLAY=" + server.display, "PC_SCALE=1", "PC_SCRIPT"},
                                  pixo ? LaunchedProgram::Input::Terminal : LaunchedProgram::Input::DevNull});
      if (pixo) {
        ASSERT_TRUE(WaitUntil([&] { return Contains(program.Out(), "zadej cestu k obrazku:\n"); }));
        ASSERT_EQ(write(program.terminal(), "krajina.pcx\n", 12), 12);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(moment));
      server.Kill();
      int status = program.Wait();
      std::string err = program.Err();
      if (err.rfind(keysNote, 0) == 0) err.erase(0, keysNote.size());
      if (status == 2)
        EXPECT_EQ(err,
                  std::string(name) +
                      ": no display to open a window on; set PC_SCRIPT=<script file> for a headless run\n");
      else
        EXPECT_EQ(err, "pc: the connection to the X server " + server.display + " was lost; the run ends\n");
      EXPECT_TRUE(status == 2 || status == 3) << status;
    }
}

// A window that cannot be made (no renderer draws on an 8-bit display) is
// the frontend's failure: its line and status 2, and not the blocks the
// program held, which it did not fail to free.
TEST(Window, AWindowThatCannotOpenIsItsLineAloneAndStatus2) {
  NEED_X();
  XServer eightBits("1024x768x8");
  ASSERT_FALSE(eightBits.display.empty()) << eightBits.problem;
  LaunchedProgram program("colortest", LaunchedProgram::Options{{"DISPLAY=" + eightBits.display, "PC_SCRIPT"},
                                                                LaunchedProgram::Input::DevNull});
  EXPECT_EQ(program.Wait(), 2);
  std::string err = program.Err();
  EXPECT_EQ(err.rfind("pc: cannot open a window: ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(Window, CtrlZGivesTheShellItsTerminalAndFgTakesRawModeBack) {
  NEED_X();
  WindowedProgram program("colortest", LaunchedProgram::Options{{}, LaunchedProgram::Input::Terminal});
  ASSERT_FALSE(program.window.empty());
  int terminal = program.terminal();
  auto canonical = [terminal] {
    termios modes{};
    tcgetattr(terminal, &modes);
    return (modes.c_lflag & ICANON) != 0;
  };
  ASSERT_TRUE(WaitUntil([&] { return !canonical(); }));  // the key wait reads the raw terminal
  ASSERT_EQ(write(terminal, "\x1a", 1), 1);              // Ctrl+Z
  EXPECT_TRUE(WaitUntil(canonical));
  program.Signal(SIGCONT);  // fg
  EXPECT_TRUE(WaitUntil([&] { return !canonical(); }));
  ASSERT_EQ(write(terminal, "abcd", 4), 4);  // colortest's four keys, typed in the terminal
  EXPECT_EQ(program.Exit(), 0);
  EXPECT_EQ(program.TerminalOutput().find_first_of("abcd"), std::string::npos) << "echoed";
  std::string err = program.Err();
  std::string note = "pc: keys may be typed in the window or in this terminal\n";
  EXPECT_TRUE(Contains(err, note)) << err;
  EXPECT_EQ(err.find(note), err.rfind(note));
}

// A program started in the background of its terminal (a shell's &) leaves
// the terminal to the shell: it sets no modes and reads no keys there, either
// of which would stop it (SIGTTOU, SIGTTIN) with its window frozen; it takes
// its keys in the window and ends leaving the terminal as it was.
TEST(Window, ABackgroundJobLeavesTheTerminalToTheShellAndTakesTheWindowsKeys) {
  NEED_X();
  LaunchedProgram::Options options{{}, LaunchedProgram::Input::Terminal};
  options.inBackground = true;
  WindowedProgram program("colortest", options);
  ASSERT_FALSE(program.window.empty()) << "no window; status " << program.Wait(0);
  termios before{};
  ASSERT_EQ(tcgetattr(program.terminal(), &before), 0);
  ASSERT_EQ(write(program.terminal(), "x\n", 2), 2);  // a line typed for the shell
  for (int key = 0; key < 4; ++key) program.Key("a");
  EXPECT_EQ(program.Exit(), 0) << program.Err();
  termios after{};
  ASSERT_EQ(tcgetattr(program.terminal(), &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

// The window's cost while a program waits: the program's CPU and the X
// server's, which draws each frame it is sent. ringdemo redraws all the
// while, and its circle's cost grows with its radius (each step of the
// outline switches the frame's cached page twice): the pointer at the top
// edge gives the largest circle wholly on the screen. Held still, it is
// answered "no key" four times a second, not sixty.
TEST(Window, WaitingForAKeyUsesLittleCpu) {
  NEED_X();
  struct Case {
    const char* program;
    const char* input;
    int pointerX, pointerY;  // -1: left where it is
  };
  for (Case c :
       {Case{"velmork", "", -1, -1}, Case{"pixo", "krajina.pcx\n", -1, -1}, Case{"ringdemo", "", 319, 5}}) {
    SCOPED_TRACE(c.program);
    WindowedProgram program(c.program, c.input);
    ASSERT_FALSE(program.window.empty());
    if (c.pointerX >= 0) program.Mouse(c.pointerX, c.pointerY);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double before = program.CpuSeconds() + Server().CpuSeconds();
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    double used = program.CpuSeconds() + Server().CpuSeconds() - before;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("wait_cpu_%s: %.3f\n", c.program, used / wall);  // share of one core, for ./run bench
    EXPECT_LT(used / wall, 0.06);  // ringdemo's largest circle drawn 60 times a second is about 0.1
  }
}

TEST(Window, InputThatEndsIsALineAndStatus3) {
  NEED_X();
  struct Case {
    const char* program;
    const char* setting;  // PC_VESA=refuse: ringdemo's key wait after its failure line is in text mode
  };
  // A closed stdin is an ended one too (not the next file opened, such as the X connection).
  for (auto input : {LaunchedProgram::Input::DevNull, LaunchedProgram::Input::Closed})
    for (Case c : {Case{"pixo", "PC_VESA"}, Case{"ringdemo", "PC_VESA=refuse"}}) {
      SCOPED_TRACE(std::string(c.program) + (input == LaunchedProgram::Input::Closed ? " closed" : ""));
      LaunchedProgram program(c.program, LaunchedProgram::Options{
                                             {"DISPLAY=" + Server().display, "PC_SCRIPT", c.setting}, input});
      EXPECT_EQ(program.Wait(), 3);
      EXPECT_TRUE(Contains(program.Err(), "pc: the console's input has ended\n")) << program.Err();
    }
}

// A file that is there but cannot be opened is not called missing; the
// folder of one that is missing is where the program looked, and a folder
// missing on the way is named itself.
TEST(Window, OnlyAMissingFileIsCalledMissingWithTheFolderLookedIn) {
  NEED_X();
  TempFolder temp("window_files_");
  std::string folder = temp.path();
  ASSERT_EQ(symlink("loop", (folder + "/loop").c_str()), 0);
  std::ofstream(folder + "/plain") << "x";
  ASSERT_EQ(mkdir((folder + "/Sub").c_str(), 0700), 0);
  char* real = realpath(folder.c_str(), nullptr);
  std::string realFolder = real;
  free(real);
  const struct {
    std::string typed;
    std::string said;  // "": no line at all
  } cases[] = {{"/missing.pcx", "pc: there is no file missing.pcx in /\n"},
               {"loop", ""},
               {"plain/krajina.pcx", ""},
               {"sub\\none\\x.pcx", "pc: there is no folder none in " + realFolder + "/Sub\n"},
               {"~/x.pcx", "pc: there is no folder ~ in " + realFolder + " (~ is not expanded)\n"},
               {"/mis\x1b[2Jsing.pcx", "pc: there is no file mis\\x1B[2Jsing.pcx in /\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    LaunchedProgram::Options options({"DISPLAY=" + Server().display, "PC_SCRIPT"});
    options.text = c.typed + "\nx";
    options.cwd = folder;
    LaunchedProgram program("pixo", options);
    EXPECT_EQ(program.Wait(), 0);
    EXPECT_TRUE(Contains(program.Out(), "nejaka chyba...\n"));
    if (c.said.empty())
      EXPECT_FALSE(Contains(program.Err(), "there is no ")) << program.Err();
    else
      EXPECT_TRUE(Contains(program.Err(), c.said)) << program.Err();
  }
}

// A frame presented in the game's form is in the window before the program
// goes on, however long it then computes without calling the PC (velmork's
// computer thinks after presenting its turn).
TEST(Window, APresentedFrameIsShownWhileTheProgramComputes) {
  NEED_X();
  WindowedProgram program("think_after_present");
  ASSERT_FALSE(program.window.empty()) << program.Err();
  EXPECT_TRUE(program.WaitFor([](const std::vector<uint16_t>& p) {
    return std::all_of(p.begin(), p.end(), [](uint16_t pixel) { return pixel == 0xF800; });
  }));
}

// After the program's own line, the name and the folder searched: no more.
TEST(Window, AMissingDataFileIsNamedWithTheFolderLookedIn) {
  NEED_X();
  struct Case {
    const char *program, *folder, *input, *expected;
  };
  for (Case c : {Case{"ringdemo", "/tmp", "",
                      "Soubor s grafickym fontem nebyl nalezen, ci ma nespravnou velikost.\n"
                      "pc: there is no file fixedsys.pcx in /tmp\nfixedsys.pcx\n"},
                 Case{"pixo", DATA_DIR, "nemam.pcx\nx",
                      "zadej cestu k obrazku:\nPCX: nemam.pcx cannot be opened as a file\n"
                      "pc: there is no file nemam.pcx in "}}) {
    SCOPED_TRACE(c.program);
    LaunchedProgram::Options options({"DISPLAY=" + Server().display, "PC_SCRIPT"});
    options.cwd = c.folder;
    options.text = c.input;
    options.errToOut = true;
    LaunchedProgram program(c.program, options);
    EXPECT_EQ(program.Wait(), 0);
    std::string out = program.Out();
    std::string expected = c.expected;
    if (std::string(c.program) == "pixo") {
      char* data = realpath(DATA_DIR, nullptr);
      expected += std::string(data) + "\nnejaka chyba...\n";
      free(data);
    }
    EXPECT_EQ(out.substr(out.size() < expected.size() ? 0 : out.size() - expected.size()), expected);
  }
}

// A typed line ends at its newline, or at the input's end; a CR before
// the newline is no part of it (as DOS stops a line at CR), and the
// newline is not a key after it: pixo's first frame, the picture on black,
// stays until a key is pressed.
TEST(Window, ATypedLineEndsAtCrLfOrTheInputsEndAndItsNewlineIsNoKey) {
  NEED_X();
  const reference::Picture& landscape = demos_model::Landscape();
  auto firstFrame = [&](const std::vector<uint16_t>& p) {
    return p[0] == landscape.pixels[0] && p[430 + 370 * 640] == 0;  // no red rectangle yet
  };
  for (const char* input : {"krajina.pcx\n", "krajina.pcx\r\n", "krajina.pcx"}) {
    SCOPED_TRACE(testing::PrintToString(input));
    WindowedProgram program("pixo", input);
    ASSERT_FALSE(program.window.empty()) << program.Err();
    EXPECT_TRUE(program.WaitFor(firstFrame));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<uint16_t> later;
    ASSERT_TRUE(program.Screenshot(later));
    EXPECT_TRUE(firstFrame(later));
    program.Key("Escape");
    EXPECT_EQ(program.Exit(), 0);
  }
}

// The console is cleared only where it is a terminal: text sent to a file
// starts with the program's own first line, however stdin is connected.
TEST(Window, ClrScrClearsOnlyAConsoleThatIsATerminal) {
  NEED_X();
  for (bool onTerminal : {false, true}) {
    SCOPED_TRACE(onTerminal);
    LaunchedProgram::Options options({"DISPLAY=" + Server().display, "PC_SCRIPT"},
                                     LaunchedProgram::Input::Terminal);
    options.cwd = "/tmp";  // no fonts: velmork clears, says so and ends
    options.stdoutOnTerminal = onTerminal;
    LaunchedProgram program("velmork", options);
    EXPECT_EQ(program.Wait(), 0);
    std::string console = onTerminal ? program.TerminalOutput() : program.Out();
    EXPECT_EQ(console.rfind("\x1b[2J\x1b[H", 0) == 0, onTerminal) << testing::PrintToString(console);
    EXPECT_TRUE(Contains(console, "fixedsys.pcx")) << console;
  }
}

TEST(Window, ADisplayThatCannotBeReachedIsOneLineAndStatus2AtOnce) {
  for (const char* display : {"DISPLAY=:97531", "DISPLAY"}) {
    SCOPED_TRACE(display);
    LaunchedProgram program(
        "colortest", LaunchedProgram::Options{{display, "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "PC_SCRIPT"},
                                              LaunchedProgram::Input::DevNull});
    EXPECT_EQ(program.Wait(), 2);
    EXPECT_EQ(program.Err(),
              "colortest: no display to open a window on; set PC_SCRIPT=<script file> for a headless run\n");
  }
}

TEST(Window, ABadScaleIsOneLineAndStatus2) {
  for (const char* scale : {"PC_SCALE=0", "PC_SCALE=two", "PC_SCALE=2x", "PC_SCALE=17"}) {
    SCOPED_TRACE(scale);
    LaunchedProgram program("colortest",
                            LaunchedProgram::Options{{scale, "PC_SCRIPT"}, LaunchedProgram::Input::DevNull});
    EXPECT_EQ(program.Wait(), 2);
    EXPECT_EQ(program.Err(),
              "pc: " + std::string(scale) +
                  " is not a setting of this machine (expected a whole number from 1 to 16)\n");
  }
}

}  // namespace
