// velmork run headless: the loading report and its failures, the intro
// screen, and whole sessions of games, each screen compared pixel for pixel
// with an independent model of what it must show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/pcx_fixture.h"
#include "tests/support/program_runner.h"
#include "tests/support/velmork_model.h"

namespace {
using namespace velmork_model;

const std::vector<std::string> LoadingReport = {
    "Graficky font 1 byl nahran do pameti...",
    "Graficky font 2 byl nahran do pameti...",
    "Nacitam grafiku (1/2) .... OK",
    "Nacitam grafiku (2/2) .... OK",
    "verze XMS: 0300",
    "verze ovladace XMS: 035 ",
    "je dostupna HMA: TRUE",
    "",
    "velikost XMS: 14756Kb",  // 15360 less 601 and 3 for the two pictures
    "maimalni celikost bloku: 14756Kb",
    "",
    "mam naalokovanou XMS!",
};

TEST(VelmorkProgram, AWholeSessionFromTheIntroToTheEnd) {
  Session s;
  s.Key("space", IntroScreen());
  s.Game({3, 3, 3, 3}, "", 'a');        // 15: the player wins, the pile grows
  s.Game({2, 3, 3, 3, 3}, "409", 'a');  // 18: digits outside 1 to 3 are dropped
  s.Game({1, 3, 3, 3, 3, 3}, "", 'a');  // 21: won again, 24 next
  s.Game({1, 2, 3, 1, 1, 1}, "", 'a');  // 24: the computer empties 3
  s.Game({2, 1, 1, 1, 1, 2}, "", 'a');  // the computer empties 2
  s.Game({3, 3, 3, 3, 3, 3}, "", 'n');  // the computer empties 1; "n" ends
  EXPECT_EQ(s.pile, 24);
  ProgramRun run = RunProgram("velmork", s.script);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");  // no block left allocated, no script misfit
  EXPECT_EQ(Lines(run.out), LoadingReport);
  ExpectScreens(s, run);
}

TEST(VelmorkProgram, AnyKeyLeavesTheIntro) {
  Session s;
  s.Key("esc", IntroScreen());
  s.Game({3, 3, 3, 3}, "", 'n');
  ProgramRun run = RunProgram("velmork", "ext 59\n" + s.script.substr(s.script.find('\n') + 1));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.snapshots.size(), s.screens.size());
}

// A copy of the data folder with one file changed or removed.
std::string DataFolderWith(const std::string& file, const std::vector<uint8_t>* contents) {
  char pattern[] = "/tmp/velmork_data.XXXXXX";
  std::string folder = mkdtemp(pattern);
  std::system(("cp " DATA_DIR "/*.pcx " + folder).c_str());
  std::remove((folder + "/" + file).c_str());
  if (contents)
    std::ofstream(folder + "/" + file, std::ios::binary)
        .write(reinterpret_cast<const char*>(contents->data()),
               static_cast<std::streamsize>(contents->size()));
  return folder;
}

std::vector<uint8_t> FileBytes(const std::string& name) {
  std::ifstream in(std::string(DATA_DIR "/") + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(VelmorkProgram, EachLoadingFailureEndsWithItsMessageBeforeGraphics) {
  const std::string font = "Soubor s grafickym fontem nebyl nalezen, ci ma nespravnou velikost.";
  std::vector<uint8_t> badHeader = FileBytes("pozadi.pcx");
  badHeader[1] = 3;
  std::vector<uint8_t> noMarker = FileBytes("pozadi.pcx");
  noMarker[noMarker.size() - 769] = 0;
  std::vector<uint8_t> badFont = FileBytes("arial.pcx");
  badFont[8] = 20;  // 21 pixels wide
  struct Case {
    const char* what;
    std::string file;
    const std::vector<uint8_t>* contents;
    std::string env;
    std::vector<std::string> tail;
  } cases[] = {
      {"no fixedsys", "fixedsys.pcx", nullptr, "", {font, "fixedsys.pcx"}},
      {"no arial", "arial.pcx", nullptr, "", {"Graficky font 1 byl nahran do pameti...", font, "arial.pcx"}},
      {"arial too wide", "arial.pcx", &badFont, "", {font, "arial.pcx"}},
      {"no pozadi",
       "pozadi.pcx",
       nullptr,
       "",
       {"Nacitam grafiku (1/2) .... Soubor pozadi.pcx nebyl nalezen.",
        "PCX: pozadi.pcx cannot be opened as a file"}},
      {"pozadi version 3",
       "pozadi.pcx",
       &badHeader,
       "",
       {"Nacitam grafiku (1/2) .... Soubor pozadi.pcx ma nespravny format.",
        "PCX: pozadi.pcx is not a 256-colour PCX picture"}},
      {"pozadi too large",
       "",
       nullptr,
       "PC_XMS_KB=600",
       {"Nacitam grafiku (1/2) .... Soubor pozadi.pcx je prilis velky vzhledem k pameti. (Povolte vice "
        "pameti XMS.)",
        "XMS: pozadi.pcx needs 601 KB in one block, more than is free"}},
      {"pozadi without marker",
       "pozadi.pcx",
       &noMarker,
       "",
       {"Nacitam grafiku (1/2) .... Soubor pozadi.pcx ma zrejme nespravny format.",
        "PCX: pozadi.pcx ends without its palette"}},
      {"no XMS",
       "",
       nullptr,
       "PC_XMS=off",
       {"Nacitam grafiku (1/2) .... Neni nainstalovana nebo povolena pamet XMS.",
        "XMS: no XMS driver is loaded (DEVICE=HIMEM.SYS in CONFIG.SYS)"}},
      {"no sirka",
       "sirka.pcx",
       nullptr,
       "",
       {"Nacitam grafiku (1/2) .... OK", "Nacitam grafiku (2/2) .... Soubor sirka.pcx nebyl nalezen.",
        "PCX: sirka.pcx cannot be opened as a file"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    if (!c.env.empty()) options.env.push_back(c.env);
    if (!c.file.empty()) options.cwd = DataFolderWith(c.file, c.contents);
    ProgramRun run = RunProgram("velmork", "", options);  // no key: graphics never waits
    if (!c.file.empty()) std::filesystem::remove_all(options.cwd);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");  // and nothing is left allocated
    EXPECT_TRUE(run.snapshots.empty());
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), c.tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(c.tail.size()), lines.end()), c.tail);
    EXPECT_EQ(run.out.find("verze XMS"), std::string::npos);
  }
}

// With a match 28 pixels wide the row of 21 would not fit: a win at 15
// grows the pile to 18 and a win at 18 leaves it there.
TEST(VelmorkProgram, AWideMatchStopsThePileWhereTheRowNoLongerFits) {
  Bytes wide = Picture(28, 100);
  RunOptions options;
  options.cwd = DataFolderWith("sirka.pcx", &wide);
  Session s;
  s.match = reference::LoadPicture(options.cwd + "/sirka.pcx");
  ASSERT_EQ(s.match.width, 28);
  s.Key("space", IntroScreen());
  s.Game({3, 3, 3, 3}, "", 'a');     // 15, won: 32 x 18 = 576 fits
  s.Game({2, 3, 3, 3, 3}, "", 'a');  // 18, won: 32 x 21 = 672 does not
  s.Game({2, 3, 3, 3, 3}, "", 'n');  // 18 again
  EXPECT_EQ(s.pile, 18);
  ProgramRun run = RunProgram("velmork", s.script, options);
  std::filesystem::remove_all(options.cwd);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ExpectScreens(s, run);
}

TEST(VelmorkProgram, ATruncatedPictureEndsWithError100AndReleasesTheFirst) {
  std::vector<uint8_t> match = FileBytes("sirka.pcx");
  std::vector<uint8_t> cut(match.begin(), match.begin() + 300);
  RunOptions options;
  options.cwd = DataFolderWith("sirka.pcx", &cut);
  ProgramRun run = RunProgram("velmork", "", options);
  std::filesystem::remove_all(options.cwd);
  EXPECT_EQ(run.exitCode, 100);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("Runtime error 100"), std::string::npos) << run.out;
}

TEST(VelmorkProgram, GraphicsStartUpFailuresStopWithNothingLeft) {
  struct Case {
    const char* env;
    std::string script;
    std::string last;
    std::string reason;
  } cases[] = {{"PC_XMS_KB=1200", "", "chyba pri alokaci XMS",  // 1200 KB less 601 and 3 for the pictures
                "XMS: the screen needs 640 KB in one block; the largest free block is 596 KB"},
               {"PC_VESA=refuse", "key x\n", "nepovedlo se inicializovat grafiku..",
                "VESA: the video BIOS refused mode 0111h (640 x 480, 65536 colours)"},
               {"PC_VESA=off", "key x\n", "funkce nastaveni grafickeho modu neni podporovana..",
                "VESA: the video BIOS has no VESA functions, so no mode 0111h"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    RunOptions options;
    options.env.push_back(c.env);
    ProgramRun run = RunProgram("velmork", c.script, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], c.last);
    EXPECT_EQ(lines.back(), c.reason);
    EXPECT_TRUE(run.snapshots.empty());
    if (c.script.empty()) continue;
    // the refused mode waits for its key holding nothing: a run that ends there leaks no block
    ProgramRun unanswered = RunProgram("velmork", "", options);
    EXPECT_EQ(unanswered.exitCode, 3);
    EXPECT_EQ(unanswered.err, "pc: script: the program asks for a key after the script has ended\n");
  }
}

}  // namespace
