// The same scripted runs on the host's emulated PC and on DOS in DOSBox 0.74
// and DOSBox-X, whose XMS, VESA and mouse drivers nobody here wrote: console
// transcripts equal but for the lines with the driver's own values, exit
// codes equal, every snapshot equal pixel for pixel. DOSBox-X runs them on
// several of its video cards, and with the window granularities of other
// cards of the period against the host's 64 KB window. Skipped
// without DOSBox, or without DOSBox-X's npm package.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/support/file_text.h"
#include "tests/support/pcx_fixture.h"
#include "tests/support/program_runner.h"
#include "tests/support/screen_compare.h"
#include "tests/support/x_display.h"

namespace {

std::vector<std::string> WithoutDriverValues(const std::string& transcript) {
  static const std::regex driverLine(
      "^(verze ovladace XMS|je dostupna HMA|velikost XMS|maximalni celikost bloku|maimalni celikost bloku): "
      ".*|XMS: the screen needs 640 KB in one block; the largest free block is .*");
  std::vector<std::string> kept;
  for (const std::string& line : Lines(transcript))
    if (!std::regex_match(line, driverLine)) kept.push_back(line);
  return kept;
}

struct Scenario {
  const char* program;
  const char* script;
  const char* setting;  // "" for the default machine
};

void ExpectSameRun(const ProgramRun& onDos, const ProgramRun& onHost) {
  EXPECT_EQ(onDos.exitCode, onHost.exitCode) << onDos.err;
  EXPECT_EQ(onDos.err, onHost.err);  // no block left behind on DOS either
  EXPECT_EQ(WithoutDriverValues(onDos.out), WithoutDriverValues(onHost.out));
  ASSERT_EQ(onDos.snapshotCount, onHost.snapshotCount);
  for (auto& [number, snap] : onHost.snapshots) {
    EXPECT_TRUE(SameScreen(onDos.snapshots.at(number).pixels, snap.pixels)) << "snapshot " << number;
  }
}

// A DOS to run the scenarios on: the emulator, its machine type and
// window A's granularity.
struct Dos {
  const char* emulator;  // "dosbox" (0.74) or "dosbox-x"
  const char* machine;
  int granularityKb;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.program << " " << s.setting; }
void PrintTo(const Dos& dos, std::ostream* os) {
  *os << dos.emulator << " " << dos.machine << " " << dos.granularityKb << " KB";
}

bool Installed(const Dos& dos) {
  if (std::string(dos.emulator) == "dosbox") return std::system("command -v dosbox >/dev/null 2>&1") == 0;
  return std::filesystem::exists(std::string(DATA_DIR) + "/../tests/node_modules/emulators");
}

class OnDos : public testing::TestWithParam<std::tuple<Scenario, Dos>> {};

TEST_P(OnDos, RunsAsOnTheHost) {
  const auto& [s, on] = GetParam();
  if (!Installed(on)) GTEST_SKIP() << on.emulator << " is not installed (./run build installs DOSBox-X)";
  RunOptions host, dos;
  if (*s.setting) host.env.push_back(s.setting), dos.env.push_back(s.setting);
  // the host's PC keeps its 64 KB window: the screens must not depend on the card
  if (on.granularityKb != 64) dos.env.push_back("PC_VESA_GRANULARITY=" + std::to_string(on.granularityKb));
  dos.env.push_back(std::string("DOS_EMULATOR=") + on.emulator);
  dos.env.push_back(std::string("DOS_MACHINE=") + on.machine);
  dos.dos = true;
  ExpectSameRun(RunProgram(s.program, s.script, dos), RunProgram(s.program, s.script, host));
}

const Scenario Scenarios[] = {
    {"colortest", "key a\nkey b\nkey c\nkey d\n", ""},
    {"colortest", "key up\nkey left\n", ""},
    {"colortest", "", "PC_VESA=off"},
    {"colortest", "", "PC_XMS=off"},
    {"ringdemo", "key x\n", ""},
    {"ringdemo", "idle 2\nkey x\n", ""},
    {"ringdemo", "key x\n", "PC_XMS=off"},
    {"pixo", "line krajina.pcx\nkey x\nkey right\nkey down\nkey down\next 27\n", ""},
    {"pixo", "line missing.pcx\nkey x\n", ""},
    // no VESA: the reason stays after text mode, pixo says it failed and holds nothing while it waits
    {"pixo", "line krajina.pcx\nkey x\n", "PC_VESA=off"},
    {"ringdemo", "key x\n", "PC_VESA=off"},
    {"velmork", "key x\nkey 3\nkey 3\nkey 3\nkey 3\nkey n\n", ""},
    // 15, 18 and 21 won, the pile at 24, the computer's evaluation at 23 matches
    {"velmork",
     "key x\nkey 3\nkey 3\nkey 3\nkey 3\nkey a\nkey 2\nkey 3\nkey 3\nkey 3\nkey 3\nkey a\nkey 1\nkey 3\n"
     "key 3\nkey 3\nkey 3\nkey 3\nkey a\nkey 1\nkey 2\nkey 3\nkey 1\nkey 1\nkey 1\nkey n\n",
     ""},
    {"velmork", "key x\nkey 4\nkey A\nkey 3\nkey 3\nkey 3\nkey 1\nkey N\nkey n\n", ""},
    {"velmork", "", "PC_XMS=off"},
    // a name as a DOS user types it
    {"pixo", "line C:\\KRAJINA.PCX\nkey x\next 27\n", ""},
};
const Dos Doses[] = {
    {"dosbox", "svga_s3", 64},         {"dosbox-x", "svga_s3", 64}, {"dosbox-x", "vesa_oldvbe", 64},
    {"dosbox-x", "vesa_oldvbe10", 64}, {"dosbox-x", "svga_s3", 4},  {"dosbox-x", "svga_s3", 16},
};
// The other granularities, for the programs whose screens fill every bank.
const Dos OtherGranularities[] = {{"dosbox-x", "svga_s3", 8}, {"dosbox-x", "svga_s3", 32}};
const Scenario FullScreens[] = {Scenarios[0], Scenarios[11], Scenarios[13]};

std::string NameOf(const testing::TestParamInfo<std::tuple<Scenario, Dos>>& info) {
  const auto& [s, on] = info.param;
  std::string name = std::string(s.program) + "_" + std::to_string(info.index) + "_" + on.emulator + "_" +
                     on.machine + "_" + std::to_string(on.granularityKb) + "kb";
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}
INSTANTIATE_TEST_SUITE_P(Scenarios, OnDos,
                         testing::Combine(testing::ValuesIn(Scenarios), testing::ValuesIn(Doses)), NameOf);
INSTANTIATE_TEST_SUITE_P(Granularities, OnDos,
                         testing::Combine(testing::ValuesIn(FullScreens),
                                          testing::ValuesIn(OtherGranularities)),
                         NameOf);

// Each way a DOS machine can refuse the programs, on the DOS that can be
// set up so: the programs' Czech lines, and the English reason with them.
TEST(OnDosToo, EveryRefusalGivesItsReasonInEnglish) {
  const std::string noVesa = "funkce nastaveni grafickeho modu neni podporovana..";
  const std::string noVesaWhy = "VESA: the video BIOS has no VESA functions, so no mode 0111h";
  const std::string colortest = "doslo k chybe pri inicializaci grafiky...";
  const std::string noXms = "XMS: no XMS driver is loaded (DEVICE=HIMEM.SYS in CONFIG.SYS)";
  struct Case {
    Dos on;
    const char* setting;  // "" for none
    const char *program, *script;
    std::vector<std::string> tail;
  } cases[] = {
      {{"dosbox", "svga_et4000", 64}, "", "colortest", "", {noVesa, noVesaWhy, colortest}},
      {{"dosbox-x", "svga_et4000", 64}, "", "colortest", "", {noVesa, noVesaWhy, colortest}},
      {{"dosbox-x", "svga_paradise", 64},
       "",
       "velmork",
       "key x\n",
       {"mam naalokovanou XMS!", noVesa, noVesaWhy}},
      // DOSBox-X's BIOS does not set the mode with a 1 or 2 KB granularity
      {{"dosbox-x", "svga_s3", 1},
       "",
       "colortest",
       "",
       {"nepovedlo se inicializovat grafiku..",
        "VESA: the video BIOS refused mode 0111h (640 x 480, 65536 colours)", colortest}},
      {{"dosbox", "svga_s3", 64},
       "PC_XMS=off",
       "pixo",
       "line krajina.pcx\nkey x\n",
       {noXms, "nejaka chyba..."}},
      // 1 MB of memory: DOSBox's driver has no extended memory to give, DOSBox-X has no driver
      {{"dosbox", "svga_s3", 64},
       "DOS_MEMSIZE=1",
       "colortest",
       "",
       {"chyba pri alokaci XMS", "XMS: the screen needs 640 KB in one block; the largest free block is 0 KB",
        colortest}},
      {{"dosbox", "svga_s3", 64},
       "DOS_MEMSIZE=1",
       "velmork",
       "",
       {"Nacitam grafiku (1/2) .... Soubor pozadi.pcx je prilis velky vzhledem k pameti. (Povolte vice "
        "pameti XMS.)",
        "XMS: pozadi.pcx needs 601 KB in one block, more than is free"}},
      {{"dosbox-x", "svga_s3", 64},
       "DOS_MEMSIZE=1",
       "ringdemo",
       "key x\n",
       {"Ovladac rozsirene pameti XMS neni zaveden!",
        "Pridejte do config.sys nejaky ovladac xms! (napr. himem.sys)", noXms,
        "chyba pri inicializaci grafiky,.. ( 1.0000000000E+00)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.setting + " on " + c.on.emulator + " " + c.on.machine +
                 " " + std::to_string(c.on.granularityKb) + " KB");
    if (!Installed(c.on)) {
      std::printf("skipped: %s is not installed\n", c.on.emulator);
      continue;
    }
    RunOptions dos;
    dos.dos = true;
    dos.snapshots = false;
    if (*c.setting) dos.env.push_back(c.setting);
    dos.env.push_back(std::string("DOS_EMULATOR=") + c.on.emulator);
    dos.env.push_back(std::string("DOS_MACHINE=") + c.on.machine);
    if (c.on.granularityKb != 64) dos.env.push_back("DOS_GRANULARITY=" + std::to_string(c.on.granularityKb));
    ProgramRun run = RunProgram(c.program, c.script, dos);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), c.tail.size()) << run.out;
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(c.tail.size()), lines.end()), c.tail);
  }
}

// The script's reader decides what each line means for both PCs: a line
// runs the same on the host and in DOSBox-X (status, and snapshots where
// no mouse moves: the DOS harness's moves call no event routine), and a
// number or text beyond what both can take is refused before the run, with
// its line number, on both.
TEST(OnDosToo, AScriptMeansTheSameOnBothPcs) {
  const bool onDosToo = Installed(Dos{"dosbox-x", "svga_s3", 64});  // else the host alone
  std::string manyKeys = "key x\n";  // velmork drops the keys its prompt does not take
  for (int i = 0; i < 1994; ++i) manyKeys += "key 9\n";
  manyKeys += "key 3\nkey 3\nkey 3\nkey 3\nkey n\n";
  struct Case {
    const char* program;
    std::string script;
    int status;
    const char* refusal;  // the line refused, after "pc: script line "
    bool snapshots;
  } cases[] = {
      {"colortest", "key a\nkey b\nkey c\next 77\n", 0, "", true},
      {"colortest", "key a\next +59\n", 2, "2: ext takes a code 0 to 255: ext +59", false},
      {"ringdemo", "idle 3\nkey x\n", 0, "", true},
      {"ringdemo", "idle 65536\nkey x\n", 2, "1: idle takes a count from 0 to 65535: idle 65536", false},
      {"ringdemo", "mouse 32767 -32768\nkey x\n", 0, "", false},
      {"ringdemo", "mouse 65536 0\nkey x\n", 2,
       "1: mouse takes two whole numbers from -32768 to 32767: mouse 65536 0", false},
      {"ringdemo", "mouse 10 -32769\nkey x\n", 2,
       "1: mouse takes two whole numbers from -32768 to 32767: mouse 10 -32769", false},
      {"pixo", "line krajina.pcx\nkey x\next 27\n", 0, "", true},
      {"pixo", "line krajina.pcx \nkey x\n", 2, "1: a line ends in no space: line krajina.pcx ", false},
      {"pixo", "line kra\rjina.pcx\nkey x\n", 2, "1: a line holds no CR: line kra\\x0Djina.pcx", false},
      {"velmork", manyKeys, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + ": " + c.script.substr(0, 40));
    RunOptions host, dos;
    host.snapshots = dos.snapshots = c.snapshots;
    dos.dos = true;
    dos.env.push_back("DOS_EMULATOR=dosbox-x");
    ProgramRun onHost = RunProgram(c.program, c.script, host);
    EXPECT_EQ(onHost.exitCode, c.status) << onHost.err;
    if (*c.refusal) EXPECT_EQ(onHost.err, std::string("pc: script line ") + c.refusal + "\n");
    if (!*c.refusal) EXPECT_EQ(onHost.err, "");  // no key left waiting, no block left allocated
    if (!onDosToo) continue;
    ProgramRun onDos = RunProgram(c.program, c.script, dos);
    EXPECT_EQ(onDos.exitCode, c.status) << onDos.err;
    EXPECT_EQ(onDos.err, onHost.err);
    if (c.snapshots) ExpectSameRun(onDos, onHost);
  }
}

// DOS's device names open no picture: pixo refuses each as it refuses a
// missing file, at once and without reading from the device (CON would
// wait for the keyboard), on the host too, though the folder holds a
// picture of that name.
TEST(OnDosToo, DeviceNamesAreRefusedBeforeAnyRead) {
  char pattern[] = "/tmp/pcdevices.XXXXXX";
  const std::string folder = mkdtemp(pattern);
  std::filesystem::create_directory(folder + "/SUB");
  const char* names[] = {"CON",  "AUX",  "PRN",  "NUL",    "COM1",    "COM2",        "COM3",        "COM4",
                         "LPT1", "LPT2", "LPT3", "CLOCK$", "con.pcx", "C:\\NUL.PCX", "SUB\\prn.pcx"};
  // and one device of the DOSes beyond those (their expanded memory's), which only DOS can name
  std::vector<std::string> planted(std::begin(names), std::end(names)), tried = planted;
  tried.push_back("EMMXXXX0");
  for (std::string name : planted) {
    std::string file = name.rfind("C:\\", 0) == 0 ? name.substr(3) : name;
    std::replace(file.begin(), file.end(), '\\', '/');
    std::filesystem::copy_file(DATA_DIR "/krajina.pcx", folder + "/" + file);
  }
  const Dos doses[] = {{"dosbox", "svga_s3", 64}, {"dosbox-x", "svga_s3", 64}};
  for (const std::string& name : tried) {
    const std::vector<std::string> refused = {"PCX: " + name + " cannot be opened as a file",
                                              "nejaka chyba..."};
    RunOptions host;
    host.cwd = folder;
    host.snapshots = false;
    std::vector<RunOptions> runs = {host};
    for (const Dos& on : doses)
      if (Installed(on)) {
        RunOptions dos = host;
        dos.dos = true;
        dos.env.push_back(std::string("DOS_EMULATOR=") + on.emulator);
        runs.push_back(dos);
      }
    for (const RunOptions& options : runs) {
      SCOPED_TRACE(name + (options.dos ? " on " + options.env.back() : " on the host"));
      ProgramRun run = RunProgram("pixo", "line " + name + "\nkey x\n", options);
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.err, "");
      std::vector<std::string> lines = Lines(run.out);
      ASSERT_GE(lines.size(), 2u) << run.out;
      EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), refused);
    }
  }
  std::filesystem::remove_all(folder);
}

// A picture whose data ends before its last row: the read past the end of
// the file ends the program with run-time error 100 on DOS too.
TEST(OnDosToo, AShortPictureEndsWithRunTimeError100) {
  if (std::system("command -v dosbox >/dev/null 2>&1") != 0) GTEST_SKIP() << "dosbox is not installed";
  char pattern[] = "/tmp/pcshort.XXXXXX";
  const std::string folder = mkdtemp(pattern);
  Bytes rows(100);  // of the 640 x 480 the header promises
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i);
  Bytes file = Concat({PcxHeader(640, 480, 8), Literal(rows), PaletteTail()});
  std::ofstream(folder + "/short.pcx", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  RunOptions host, dos;
  host.cwd = dos.cwd = folder;
  dos.dos = true;
  ProgramRun onHost = RunProgram("pixo", "line short.pcx\n", host);
  EXPECT_EQ(onHost.exitCode, 100);
  ExpectSameRun(RunProgram("pixo", "line short.pcx\n", dos), onHost);
  std::filesystem::remove_all(folder);
}

// --- the disk that carries the programs ---

class Distribution : public testing::Test {
 protected:
  void SetUp() override {
    if (Shell("for c in dosbox zip unzip mcopy fsck.fat; do PATH=$PATH:/usr/sbin command -v $c; done | wc "
              "-l") != "5")
      GTEST_SKIP() << "dosbox, zip, unzip, mtools or dosfstools is not installed";
    char pattern[] = "/tmp/dist.XXXXXX";
    dir = mkdtemp(pattern);
    const std::string root = std::string(DATA_DIR) + "/..", build = std::string(PROGRAM_DIR) + "/..";
    ASSERT_EQ(
        std::system(
            (root + "/tools/dist/make_dist.sh " + root + " " + build + " " + dir + " >/dev/null").c_str()),
        0);
    image = dir + "/velmork-dos.img";
  }
  void TearDown() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  std::string dir, image;
};

// Each file, its source, and whether it is text (README.TXT, CRLF lines).
const std::pair<const char*, const char*> Carried[] = {
    {"VELMORK.COM", "dos/VELMORK.COM"},
    {"RINGDEMO.COM", "dos/RINGDEMO.COM"},
    {"PIXO.COM", "dos/PIXO.COM"},
    {"COLORTST.COM", "dos/COLORTST.COM"},
    {"FIXEDSYS.PCX", "fixedsys.pcx"},
    {"ARIAL.PCX", "arial.pcx"},
    {"POZADI.PCX", "pozadi.pcx"},
    {"SIRKA.PCX", "sirka.pcx"},
    {"KRAJINA.PCX", "krajina.pcx"},
    {"MOZAIKA.PCX", "mozaika.pcx"},
    {"README.TXT", ""},
};

std::string SourceOf(const std::string& from) {
  if (from.rfind("dos/", 0) == 0) return FileText(std::string(PROGRAM_DIR) + "/../" + from);
  return FileText(std::string(DATA_DIR) + "/" + from);
}

TEST_F(Distribution, ZipAndFloppyCarryTheProgramsDataAndReadme) {
  EXPECT_EQ(std::filesystem::file_size(image), 1474560u);
  EXPECT_EQ(std::system(("PATH=$PATH:/usr/sbin fsck.fat -n " + image + " >/dev/null").c_str()), 0);
  EXPECT_NE(Shell("file " + image).find("FAT (12 bit)"), std::string::npos);
  for (const std::string& from : {std::string("floppy"), std::string("zip")}) {
    SCOPED_TRACE(from);
    std::string out = dir + "/" + from;
    std::filesystem::create_directory(out);
    std::string unpack = from == "floppy" ? "MTOOLS_SKIP_CHECK=1 mcopy -n -i " + image + " '::*' " + out
                                          : "unzip -q " + dir + "/velmork-dos.zip -d " + out;
    ASSERT_EQ(std::system(unpack.c_str()), 0);
    size_t files = 0;
    for (auto& entry : std::filesystem::directory_iterator(out)) ++files, (void)entry;
    EXPECT_EQ(files, std::size(Carried));  // nothing else on the disk
    for (auto [name, source] : Carried) {
      SCOPED_TRACE(name);
      std::string bytes = FileText(out + "/" + name);
      ASSERT_FALSE(bytes.empty());
      if (*source) {
        EXPECT_TRUE(bytes == SourceOf(source));
        continue;
      }
      for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && bytes[at - 1] == '\r') << "a line without CR at byte " << at;
      for (const char* needed : {"386", "HIMEM.SYS", "XMS", "VESA", "0111h", "mouse driver"})
        EXPECT_NE(bytes.find(needed), std::string::npos) << needed;
    }
  }
}

TEST_F(Distribution, AVelmorkSessionFromTheFloppyGivesTheHostsSnapshots) {
  const char* script = "key x\nkey 3\nkey 3\nkey 3\nkey 3\nkey a\nkey 2\nkey 3\nkey 1\nkey 1\nkey 3\nkey n\n";
  RunOptions dos;
  dos.dos = true;
  dos.env.push_back("DOS_FLOPPY=" + image);
  ProgramRun onDos = RunProgram("velmork", script, dos);
  ProgramRun onHost = RunProgram("velmork", script);
  EXPECT_GT(onHost.snapshotCount, 5u);
  ExpectSameRun(onDos, onHost);
}

TEST_F(Distribution, TheFloppysOwnVelmorkReadsItsDataFromDriveA) {
  // Without XMS the real program ends by itself after loading its fonts.
  std::string root = std::string(DATA_DIR) + "/..";
  ASSERT_EQ(std::system(("DOS_FLOPPY=" + image + " PC_XMS=off " + root +
                         "/tools/dos/run_dos.sh VELMORK --headless " + dir + "/out.txt 2>/dev/null")
                            .c_str()),
            0);
  ProgramRun onHost = RunProgram("velmork", "", RunOptions{{"PC_XMS=off"}, "", false});
  EXPECT_EQ(FileText(dir + "/out.txt"), onHost.out);
  EXPECT_NE(onHost.out.find("Graficky font 2 byl nahran do pameti..."), std::string::npos);
}
}  // namespace
