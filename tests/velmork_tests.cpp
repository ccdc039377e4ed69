// velmork run headless: the loading report and its failures, the intro
// screen, and whole sessions of games, each screen compared pixel for pixel
// with an independent model of what it must show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/program_runner.h"
#include "tests/reference_screen.h"

namespace {
using reference::Cp1250;

const uint16_t DarkRed = 0x7800, Panel = 0x3922, Light = 0x5226, Dark = 0x1840, Ink = 0xDCED, Prompt = 0xC922;

struct Assets {
  reference::Picture background = reference::LoadPicture(DATA_DIR "/pozadi.pcx");
  reference::Picture match = reference::LoadPicture(DATA_DIR "/sirka.pcx");
  reference::Font fixedsys = reference::LoadFont(DATA_DIR "/fixedsys.pcx");
  reference::Font arial = reference::LoadFont(DATA_DIR "/arial.pcx");
};
const Assets& Data() {
  static Assets assets;
  return assets;
}

reference::Screen IntroScreen() {
  const Assets& a = Data();
  reference::Screen s;
  s.Blit(a.background, 0, 0);
  s.Fill(70, 120, 570, 365, Panel);
  s.Fill(70, 120, 570, 120, Light);
  s.Fill(70, 120, 70, 365, Light);
  s.Fill(70, 365, 570, 365, Dark);
  s.Fill(570, 120, 570, 365, Dark);
  s.Text(240, 130, "VELMORK 1.2", a.fixedsys, Ink);
  s.Text(240, 138, "===========", a.fixedsys, Ink);
  s.Text(75, 160, Cp1250("Jednoduchá hra, kde je na stole položeno několik sirek."), a.fixedsys, Ink);
  s.Text(75, 176, Cp1250("Hráč nebo počítač si střídavě bere 3, 2 nebo 1 sirku."), a.fixedsys, Ink);
  s.Text(75, 192, Cp1250("Ten, kdo si vezme poslední sirku, vyhrál..."), a.fixedsys, Ink);
  s.Text(75, 224, Cp1250("Hra se ovladá klávesami 1 2 a 3 na munerické klávesnici."), a.fixedsys, Ink);
  s.Text(75, 240, Cp1250("Začíná vždy hráč."), a.fixedsys, Ink);
  s.Text(75, 290, Cp1250("Napsal tým Velmork, 2026"), a.fixedsys, Ink);
  s.Text(91, 306, "telefon: +420 000 000 000", a.arial, Ink);
  s.Text(91, 322, "e-mail: hra@velmork.example", a.arial, Ink);
  s.Text(243, 345, Cp1250("NĚCO STISKNI"), a.fixedsys, Prompt);
  return s;
}

int Pitch() { return Data().match.width + 4; }

reference::Screen TurnScreen(int count, int rowStart, int playerTake, int computerTake) {
  const Assets& a = Data();
  reference::Screen s;
  s.Blit(a.background, 0, 0);
  s.Text(320, 10, Cp1250("aktuální stav: ") + std::to_string(count), a.fixedsys, 0);
  for (int i = 0; i < count; ++i) s.Blit(a.match, rowStart + i * Pitch(), 300);
  s.Text(320, 40, Cp1250("hraje: hráč"), a.fixedsys, DarkRed);
  s.Text(320, 70, Cp1250("poslení tah"), a.fixedsys, 0);
  s.Text(320, 88, Cp1250(" - hráče:    ") + std::to_string(playerTake), a.fixedsys, 0);
  s.Text(320, 104, Cp1250(" - počítače: ") + std::to_string(computerTake), a.fixedsys, 0);
  return s;
}

reference::Screen EndScreen(bool playerWon) {
  const Assets& a = Data();
  reference::Screen s;
  s.Blit(a.background, 0, 0);
  s.Text(320, 40, playerWon ? Cp1250("Vyhrál jste!") : "Vyhral pocitac!", a.fixedsys, DarkRed);
  s.Text(320, 60, Cp1250("Pokračovat? (a/n)"), a.fixedsys, 0);
  return s;
}

// Matches standing in the row: places where the snapshot shows sirka.pcx.
int CountMatches(const Snapshot& snap, int rowStart) {
  const reference::Picture& m = Data().match;
  int count = 0;
  for (int i = 0; rowStart + i * Pitch() + m.width <= 640; ++i) {
    bool same = true;
    for (int y = 0; y < m.height && same; ++y)
      for (int x = 0; x < m.width && same; ++x)
        same = snap.at(rowStart + i * Pitch() + x, 300 + y) == m.pixels[static_cast<size_t>(y) * m.width + x];
    count += same;
  }
  return count;
}

// A session: the script and, for every key event, the screen it must meet.
struct Session {
  std::string script;
  struct Expected {
    reference::Screen screen;
    int matches = -1;  // on a player's turn screen
    int rowStart = 0;
  };
  std::vector<Expected> screens;
  int pile = 15;

  void Key(const std::string& key, const reference::Screen& screen, int matches = -1, int rowStart = 0) {
    script += "key " + key + "\n";
    screens.push_back({screen, matches, rowStart});
  }
  // One game by the rules: the player's takes, the computer leaving a
  // multiple of 4 when it can; ignored keys are pressed before each take.
  void Game(const std::vector<int>& takes, const std::string& ignored, char answer) {
    int count = pile, playerTake = 0, computerTake = 0;
    int rowStart = 320 - count * Pitch() / 2;
    bool playerWon = false;
    for (int take : takes) {
      reference::Screen turn = TurnScreen(count, rowStart, playerTake, computerTake);
      for (char c : ignored) Key(std::string(1, c), turn, count, rowStart);
      Key(std::to_string(take), turn, count, rowStart);
      count -= take;
      playerTake = take;
      if (count <= 0) {
        playerWon = true;
        break;
      }
      computerTake = count % 4 == 0 ? 1 : count % 4;
      count -= computerTake;
      if (count <= 0) break;
    }
    ASSERT_TRUE(count <= 0) << "the takes do not finish the game";
    reference::Screen end = EndScreen(playerWon);
    Key("A", end);
    Key("N", end);
    Key(std::string(1, answer), end);
    if (playerWon && Pitch() * (pile + 3) < 640) pile += 3;
  }
};

void ExpectScreens(const Session& session, const ProgramRun& run) {
  ASSERT_EQ(run.snapshots.size(), session.screens.size());
  for (size_t i = 0; i < session.screens.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "snapshot " << i + 1);
    const Snapshot& snap = run.snapshots.at(static_cast<int>(i + 1));
    const Session::Expected& e = session.screens[i];
    if (e.matches >= 0) EXPECT_EQ(CountMatches(snap, e.rowStart), e.matches);
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (snap.at(x, y) != e.screen.At(x, y) && wrong++ == 0) firstX = x, firstY = y;
    EXPECT_EQ(wrong, 0) << "first difference at " << firstX << "," << firstY;
  }
}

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
  s.Game({3, 3, 3, 3}, "", 'a');              // 15: the player wins, the pile grows
  s.Game({2, 3, 3, 3, 3}, "409", 'a');        // 18: digits outside 1 to 3 are dropped
  s.Game({1, 3, 3, 3, 3, 3}, "", 'a');        // 21: won again, 24 next
  s.Game({1, 2, 3, 1, 1, 1}, "", 'a');        // 24: the computer empties 3
  s.Game({2, 1, 1, 1, 1, 2}, "", 'a');        // the computer empties 2
  s.Game({3, 3, 3, 3, 3, 3}, "", 'n');        // the computer empties 1; "n" ends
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
  if (contents) std::ofstream(folder + "/" + file, std::ios::binary).write(reinterpret_cast<const char*>(contents->data()), static_cast<std::streamsize>(contents->size()));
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
      {"no pozadi", "pozadi.pcx", nullptr, "", {"Nacitam grafiku (1/2) .... Soubor pozadi.pcx nebyl nalezen."}},
      {"pozadi version 3", "pozadi.pcx", &badHeader, "", {"Nacitam grafiku (1/2) .... Soubor pozadi.pcx ma nespravny format."}},
      {"pozadi too large", "", nullptr, "PC_XMS_KB=600",
       {"Nacitam grafiku (1/2) .... Soubor pozadi.pcx je prilis velky vzhledem k pameti. (Povolte vice pameti XMS.)"}},
      {"pozadi without marker", "pozadi.pcx", &noMarker, "", {"Nacitam grafiku (1/2) .... Soubor pozadi.pcx ma zrejme nespravny format."}},
      {"no XMS", "", nullptr, "PC_XMS=off", {"Nacitam grafiku (1/2) .... Neni nainstalovana nebo povolena pamet XMS."}},
      {"no sirka", "sirka.pcx", nullptr, "",
       {"Nacitam grafiku (1/2) .... OK", "Nacitam grafiku (2/2) .... Soubor sirka.pcx nebyl nalezen."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    if (!c.env.empty()) options.env.push_back(c.env);
    if (!c.file.empty()) options.cwd = DataFolderWith(c.file, c.contents);
    ProgramRun run = RunProgram("velmork", "", options);  // no key: graphics never waits
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");  // and nothing is left allocated
    EXPECT_TRUE(run.snapshots.empty());
    std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), c.tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(c.tail.size()), lines.end()), c.tail);
    EXPECT_EQ(run.out.find("verze XMS"), std::string::npos);
  }
}

TEST(VelmorkProgram, ATruncatedPictureEndsWithError100AndReleasesTheFirst) {
  std::vector<uint8_t> match = FileBytes("sirka.pcx");
  std::vector<uint8_t> cut(match.begin(), match.begin() + 300);
  RunOptions options;
  options.cwd = DataFolderWith("sirka.pcx", &cut);
  ProgramRun run = RunProgram("velmork", "", options);
  EXPECT_EQ(run.exitCode, 100);
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("Runtime error 100"), std::string::npos) << run.out;
}

TEST(VelmorkProgram, GraphicsStartUpFailuresStopWithNothingLeft) {
  struct Case {
    const char* env;
    std::string script;
    std::string last;
  } cases[] = {{"PC_XMS_KB=1200", "", "chyba pri alokaci XMS"},
               {"PC_VESA=refuse", "key x\n", "nepovedlo se inicializovat grafiku.."},
               {"PC_VESA=off", "key x\n", "funkce nastaveni grafickeho modu neni podporovana.."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    RunOptions options;
    options.env.push_back(c.env);
    ProgramRun run = RunProgram("velmork", c.script, options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Lines(run.out).back(), c.last);
    EXPECT_TRUE(run.snapshots.empty());
  }
}

}  // namespace
