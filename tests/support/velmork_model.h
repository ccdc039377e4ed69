// A model of velmork's screens and of a session's course, independent of
// the game's code: what every snapshot of a scripted session must show.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "tests/support/program_runner.h"
#include "tests/support/reference_screen.h"

namespace velmork_model {

const reference::Picture& ShippedMatch();  // data/sirka.pcx
reference::Screen IntroScreen();
reference::Screen TurnScreen(int count, int rowStart, int playerTake, int computerTake,
                             const reference::Picture& match = ShippedMatch());
reference::Screen EndScreen(bool playerWon);
// Matches standing in the row: places where the snapshot shows the match.
int CountMatches(const Snapshot& snap, int rowStart, const reference::Picture& match = ShippedMatch());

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
  reference::Picture match = ShippedMatch();  // the game's sirka.pcx; its width sets the pitch

  void Key(const std::string& key, const reference::Screen& screen, int matches = -1, int rowStart = 0);
  // One game by the rules: the player's takes, the computer leaving a
  // multiple of 4 when it can; ignored keys are pressed before each take.
  // An empty list of takes plays random ones from rng.
  void Game(const std::vector<int>& takes, const std::string& ignored, char answer,
            std::mt19937* rng = nullptr);
};

// Compares every snapshot (or every n-th) with the session's screens.
void ExpectScreens(const Session& session, const ProgramRun& run, size_t every = 1);

}  // namespace velmork_model
