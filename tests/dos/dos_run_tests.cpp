// How a run in DOSBox (tools/dos/run_dos.sh, behind ./run --dos) ends next to
// the same run on the emulated PC: settings judged by the same rules with
// the same lines, a snapshot folder that cannot be written, and Ctrl+C or
// SIGTERM passed on to DOSBox. Skipped without DOSBox.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <utility>

#include "tests/support/file_text.h"
#include "tests/support/launched_program.h"
#include "tests/support/program_runner.h"
#include "tests/support/x_display.h"

namespace {

#define NEED_DOSBOX() \
  if (std::system("command -v dosbox >/dev/null 2>&1") != 0) GTEST_SKIP() << "dosbox is not installed"

#define NEED_DOSBOX_X()                                               \
  if (access(DATA_DIR "/../tests/node_modules/emulators", F_OK) != 0) \
  GTEST_SKIP() << "DOSBox-X is not installed"

// A program run headless by tools/dos/run_dos.sh: its status and its console.
std::pair<int, std::string> RunHeadless(const std::string& name, const std::string& env) {
  char pattern[] = "/tmp/dos_headless_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return {-1, ""};
  std::string folder = pattern;
  std::string command = env + " " DATA_DIR "/../tools/dos/run_dos.sh " + name + " --headless " + folder +
                        "/out.txt >/dev/null 2>&1";
  int status = std::system(command.c_str());
  std::string out = FileText(folder + "/out.txt");
  (void)!std::system(("rm -rf " + folder).c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// On an 8086 or a 286 every program refuses before its first 386
// instruction, with its own failure line where it has one, and DOS goes on
// with the next command: the run reaches its end (a hang would time out).
TEST(DosRun, WithoutA386EachProgramSaysSoAndReturnsToDosWithStatus1) {
  NEED_DOSBOX_X();
  const std::string on286 = "CPU: this program needs a 386 or later; this one is an 80286\n";
  const std::string on8086 = "CPU: this program needs a 386 or later; this one is an 8086 or 80186\n";
  const std::string colortest = "doslo k chybe pri inicializaci grafiky...\n";
  struct Case {
    const char *cpu, *name;
    std::string out;
  } cases[] = {{"286", "VELMORK", on286},
               {"286", "RINGDEMO", on286},
               {"286", "PIXO", "nejaka chyba...\n" + on286},
               {"286", "COLORTST", colortest + on286},
               {"8086", "COLORTST", colortest + on8086}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " on cputype " + c.cpu);
    auto [status, out] =
        RunHeadless(c.name, std::string("DOS_EMULATOR=dosbox-x DOSX_TIMEOUT=60 DOS_CPU=") + c.cpu);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, c.out);
  }
}

TEST(DosRun, SettingsAreJudgedByTheHostsRulesAndWhatDosboxCannotHonourIsRefused) {
  NEED_DOSBOX();
  struct Case {
    const char* setting;
    const char* dosLine;  // null: the host's line, word for word; "": none, the run goes on
  };
  for (Case c :
       {Case{"PC_XMS=banana", nullptr}, Case{"PC_VESA=banana", nullptr}, Case{"PC_MOUSE=banana", nullptr},
        Case{"PC_XMS_KB=abc", nullptr}, Case{"PC_XMS_KB=-5000", nullptr}, Case{"PC_XMS_KB=300000", nullptr},
        Case{"PC_XMS_KB=100000", "run_dos: DOSBox cannot honour PC_XMS_KB=100000 (at most 63296 KB)\n"},
        Case{"PC_VESA=refuse", "run_dos: DOSBox cannot honour PC_VESA=refuse\n"},
        Case{"PC_MOUSE=ON", ""},  // a word in any case, as on the host: honoured
        Case{"PC_MOUSE=off", "run_dos: DOSBox cannot honour PC_MOUSE=off\n"},
        Case{"PC_XMS_HMA=off", "run_dos: DOSBox cannot honour PC_XMS_HMA=off\n"},
        Case{"PC_VESA_GRANULARITY=5", nullptr}, Case{"PC_XMS_KB=", nullptr}, Case{"PC_SCALE=0", nullptr},
        Case{"PC_SCALE=2", "run_dos: DOSBox cannot honour PC_SCALE=2\n"},
        Case{"PC_VESA_GRANULARITY=8",
             "run_dos: DOSBox cannot honour PC_VESA_GRANULARITY=8 (DOSBox-X can)\n"}}) {
    SCOPED_TRACE(c.setting);
    RunOptions host{{c.setting}, "", false}, dos{{c.setting}, "", false};
    dos.dos = true;
    ProgramRun onDos = RunProgram("colortest", "key a\n", dos);
    if (c.dosLine != nullptr && *c.dosLine == 0) {
      EXPECT_EQ(onDos.err.find("cannot honour"), std::string::npos) << onDos.err;
      continue;
    }
    EXPECT_EQ(onDos.exitCode, 2);
    if (c.dosLine != nullptr) {
      EXPECT_EQ(onDos.err, c.dosLine);
      continue;
    }
    ProgramRun onHost = RunProgram("colortest", "key a\n", host);
    EXPECT_EQ(onHost.exitCode, 2);
    EXPECT_EQ(onDos.err, onHost.err);
    EXPECT_NE(onDos.err.find(" is not a setting of this machine (expected "), std::string::npos) << onDos.err;
  }
}

TEST(DosRun, ASnapshotFolderThatCannotBeWrittenIsStatus4AndTheHostsLine) {
  NEED_DOSBOX();
  for (const char* folder : {"/nonexistent", "/etc/hostname"}) {
    SCOPED_TRACE(folder);
    RunOptions host{{std::string("PC_SNAPSHOTS=") + folder}, "", false}, dos = host;
    dos.dos = true;
    ProgramRun onDos = RunProgram("colortest", "key a\nkey b\nkey c\nkey d\n", dos);
    ProgramRun onHost = RunProgram("colortest", "key a\nkey b\nkey c\nkey d\n", host);
    EXPECT_EQ(onDos.exitCode, 4);
    EXPECT_EQ(onHost.exitCode, 4);
    EXPECT_EQ(onDos.err, onHost.err);
    EXPECT_EQ(onDos.err.rfind(std::string("pc: cannot write snapshot ") + folder + "/0001.png: ", 0), 0u)
        << onDos.err;
  }
}

// A scripted ringdemo that draws until it is stopped, in DOSBox: the signal
// reaches DOSBox, which ends, and the run dies by the same signal.
TEST(DosRun, CtrlCAndSigtermReachDosboxAndTheRunDiesByThem) {
  NEED_DOSBOX();
  char pattern[] = "/tmp/dos_run_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string folder = pattern;  // also DOSBox's TMPDIR: its processes are found by it
  std::ofstream idle(folder + "/idle.txt");
  for (int i = 0; i < 2000; ++i) idle << "idle 65535\n";  // far longer than the test waits
  idle.close();
  auto dosboxRunning = [&] {
    return std::system(("pgrep -f '^dosbox -conf " + folder + "/' >/dev/null").c_str()) == 0;
  };
  for (int number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(number);
    pid_t pid = fork();
    if (pid == 0) {
      setenv("PC_SCRIPT", (folder + "/idle.txt").c_str(), 1);
      setenv("TMPDIR", folder.c_str(), 1);
      if (!freopen((folder + "/err.txt").c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout))
        _exit(120);
      std::string runner = std::string(DATA_DIR) + "/../tools/dos/run_dos.sh";
      execl(runner.c_str(), runner.c_str(), "RINGDEMO", static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_TRUE(WaitUntil(dosboxRunning));
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the program is running in it
    kill(pid, number);
    int status = 0;
    EXPECT_TRUE(WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << status;
    EXPECT_TRUE(WaitUntil([&] { return !dosboxRunning(); }));
    EXPECT_EQ(FileText(folder + "/err.txt"),
              std::string("pc: stopped by ") + (number == SIGINT ? "SIGINT" : "SIGTERM") + "\n");
  }
  (void)!std::system(("pkill -KILL -f '^dosbox -conf " + folder + "/'; rm -rf " + folder).c_str());
}

// DOSBox's memory is whole megabytes, of which its XMS driver leaves 1216 KB
// (DOSBox-X: 1472 KB) not free: PC_XMS_KB asks for the fewest megabytes
// that give at least as much, and refuses what 63 MB cannot give.
TEST(DosRun, XmsAskedInKbBecomesDosboxsMemoryRoundedUpNeverLess) {
  struct Case {
    const char* emulator;
    unsigned xmsKb;
    const char* expected;  // dos_settings' memsize line, or its refusal
  } cases[] = {
      {"dosbox", 0, "memsize=2"},
      {"dosbox", 832, "memsize=2"},  // 2 MB give 832 KB free
      {"dosbox", 833, "memsize=3"},
      {"dosbox", 15168, "memsize=16"},  // 16 MB give 15168 KB free
      {"dosbox", 15169, "memsize=17"},
      {"dosbox", 15360, "memsize=17"},  // the emulated PC's default
      {"dosbox", 63296, "memsize=63"},
      {"dosbox", 63297, "run_dos: DOSBox cannot honour PC_XMS_KB=63297 (at most 63296 KB)"},
      {"dosbox-x", 14912, "memsize=16"},  // DOSBox-X: 16 MB give 14912 KB free
      {"dosbox-x", 14913, "memsize=17"},
      {"dosbox-x", 63040, "memsize=63"},
      {"dosbox-x", 63041, "run_dos: DOSBox cannot honour PC_XMS_KB=63041 (at most 63040 KB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.emulator) + " " + std::to_string(c.xmsKb));
    std::string settings =
        Shell("DOS_EMULATOR=" + std::string(c.emulator) + " PC_XMS_KB=" + std::to_string(c.xmsKb) +
              " " PROGRAM_DIR "/dos_settings 2>&1");
    size_t at = settings.find("memsize=");
    std::string line = at == std::string::npos ? settings : settings.substr(at, settings.find('\n', at) - at);
    EXPECT_EQ(line, c.expected) << settings;
  }
}

// What the DOSes' own drivers then give, read by a DOS program.
TEST(DosRun, TheDosesGiveAtLeastTheXmsAsked) {
  NEED_DOSBOX();
  for (std::string emulator : {"dosbox", "dosbox-x"}) {
    SCOPED_TRACE(emulator);
    char out[] = "/tmp/xmsfree-XXXXXX";
    close(mkstemp(out));
    int status =
        std::system(("DOS_EMULATOR=" + emulator + " PC_XMS_KB=15360 " + std::string(DATA_DIR) +
                     "/../tools/dos/run_dos.sh XMSFREE --headless " + std::string(out) + " >/dev/null 2>&1")
                        .c_str());
    if (WEXITSTATUS(status) == 77) continue;  // DOSBox-X is not installed
    unsigned freeKb = static_cast<unsigned>(std::atoi(FileText(out).c_str()));
    std::remove(out);
    EXPECT_GE(freeKb, 15360u);
    EXPECT_LT(freeKb, 15360u + 1024u);
  }
}

}  // namespace
