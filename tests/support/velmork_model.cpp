// The model of velmork's screens and sessions.
#include "tests/support/velmork_model.h"

#include <gtest/gtest.h>

#include "tests/support/screen_compare.h"

namespace velmork_model {
using reference::Cp1250;

namespace {
// Colours as 5:6:5 values: 0x7800 is red level 15 with no green or blue.
const uint16_t DarkRed = 0x7800, Panel = 0x3922, Light = 0x5226, Dark = 0x1840, Ink = 0xDCED, Prompt = 0xC922;

struct Assets {
  reference::Picture background = reference::LoadPicture(DATA_DIR "/pozadi.pcx");
  reference::Picture match = reference::LoadPicture(DATA_DIR "/sirka.pcx");
  reference::Font fixedsys = reference::LoadFont(DATA_DIR "/fixedsys.pcx");
  reference::Font arial = reference::LoadFont(DATA_DIR "/arial.pcx");
};
const Assets& Data() {
  // Loaded at the first call and then shared by the tests in this process. A file that cannot be
  // read throws from that call, inside the test that needed it.
  static Assets assets;
  return assets;
}

// The step from one match to the next: its width and a gap of 4 pixels.
int Pitch(const reference::Picture& match) { return match.width + 4; }
}  // namespace

const reference::Picture& ShippedMatch() { return Data().match; }

reference::Screen IntroScreen() {
  const Assets& a = Data();
  reference::Screen s;
  s.Blit(a.background, 0, 0);
  // The order of the fills decides the corners: the dark edges come last, so (70, 365) and (570,
  // 120) end up dark, not light.
  s.Fill(70, 120, 570, 365, Panel);
  s.Fill(70, 120, 570, 120, Light);
  s.Fill(70, 120, 70, 365, Light);
  s.Fill(70, 365, 570, 365, Dark);
  s.Fill(570, 120, 570, 365, Dark);
  s.Text(240, 130, "VELMORK 1.2", a.fixedsys, Ink);
  s.Text(240, 138, "===========", a.fixedsys, Ink);
  // Screens are compared pixel for pixel, so the spelling and spacing of these texts count.
  // Letters outside the table in Cp1250 would throw.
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

reference::Screen TurnScreen(int count, int rowStart, int playerTake, int computerTake,
                             const reference::Picture& match) {
  const Assets& a = Data();
  reference::Screen s;
  s.Blit(a.background, 0, 0);
  s.Text(320, 10, Cp1250("aktuální stav: ") + std::to_string(count), a.fixedsys, 0);
  for (int i = 0; i < count; ++i) s.Blit(match, rowStart + i * Pitch(match), 300);
  s.Text(320, 40, Cp1250("hraje: hráč"), a.fixedsys, DarkRed);
  s.Text(320, 70, Cp1250("poslení tah"), a.fixedsys, 0);
  // Both labels are 13 bytes long after conversion, so the two numbers stand in the same column.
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

// Looks at every place in the row that fits on the screen and does not stop at an empty one, so a
// match standing beyond a gap is counted as well. The snapshot must be 640 x 480 and rowStart not
// negative, because at() does not check its range.
int CountMatches(const Snapshot& snap, int rowStart, const reference::Picture& m) {
  int count = 0;
  for (int i = 0; rowStart + i * Pitch(m) + m.width <= 640; ++i) {
    bool same = true;
    for (int y = 0; y < m.height && same; ++y)
      for (int x = 0; x < m.width && same; ++x)
        same =
            snap.at(rowStart + i * Pitch(m) + x, 300 + y) == m.pixels[static_cast<size_t>(y) * m.width + x];
    count += same;
  }
  return count;
}

// One script line and one expected screen are added together, which keeps the screens in step with
// the numbered snapshots. The screen is the one showing before the key takes effect.
void Session::Key(const std::string& key, const reference::Screen& screen, int matches, int rowStart) {
  script += "key " + key + "\n";
  screens.push_back({screen, matches, rowStart});
}

void Session::Game(const std::vector<int>& takes, const std::string& ignored, char answer,
                   std::mt19937* rng) {
  int count = pile, playerTake = 0, computerTake = 0;
  // The row is centred for the full pile and keeps its left end as matches go: 10 matches at a
  // step of 20 start at 220.
  int rowStart = 320 - count * Pitch(match) / 2;
  bool playerWon = false;
  // With an rng the takes list is not used, and the loop runs until the pile is gone, which must
  // happen since each take is at least 1.
  for (size_t move = 0; rng != nullptr || move < takes.size(); ++move) {
    int take = rng ? static_cast<int>((*rng)() % 3) + 1 : takes[move];
    reference::Screen turn = TurnScreen(count, rowStart, playerTake, computerTake, match);
    // Ignored keys must leave the game as it was, so each expects the same screen as the real move
    // after them.
    for (char c : ignored) Key(std::string(1, c), turn, count, rowStart);
    Key(std::to_string(take), turn, count, rowStart);
    count -= take;
    playerTake = take;
    // Taking more than is left, such as 3 from a pile of 2, wins too.
    if (count <= 0) {
      playerWon = true;
      break;
    }
    // The computer leaves a multiple of four when it can: from 7 it takes 3. From 8 no take does
    // that, so it takes 1.
    computerTake = count % 4 == 0 ? 1 : count % 4;
    count -= computerTake;
    if (count <= 0) break;
  }
  ASSERT_TRUE(count <= 0) << "the takes do not finish the game";
  reference::Screen end = EndScreen(playerWon);
  // The same end screen is expected for all three keys, so the capital letters must not pass as an
  // answer.
  Key("A", end);
  Key("N", end);
  Key(std::string(1, answer), end);
  // A win adds 3 matches to the next game while the longer row stays below 640 pixels: at a step
  // of 20, a pile of 28 grows to 31, but 29 stays.
  if (playerWon && Pitch(match) * (pile + 3) < 640) pile += 3;
}

void ExpectScreens(const Session& session, const ProgramRun& run, size_t every) {
  // A differing count stops the check here, before snapshots are matched to screens by number.
  ASSERT_EQ(run.snapshotCount, session.screens.size());
  // every has to fit the run's decodeEvery, because at() throws for a snapshot that was not
  // decoded.
  for (size_t i = 0; i < session.screens.size(); i += every) {
    SCOPED_TRACE(testing::Message() << "snapshot " << i + 1);
    const Snapshot& snap = run.snapshots.at(static_cast<int>(i + 1));
    const Session::Expected& e = session.screens[i];
    // The count gives a clearer message than differing pixels would; a negative number means the
    // screen has no row to count.
    if (e.matches >= 0) {
      EXPECT_EQ(CountMatches(snap, e.rowStart, session.match), e.matches);
    }
    EXPECT_TRUE(SameScreen(snap, e.screen));
  }
}

}  // namespace velmork_model
