// Match play: the turn loop of player and computer, the turn and end
// screens, the answer to another game and the growing pile.
#include "game/evaluate.h"
#include "game/game.h"
#include "game/texts.h"
#include "pc/runtime.h"

namespace {
const Color DarkRed = 0x7800;  // Rgb(120, 0, 0)

uint8_t Pile;
int16_t MatchCount;
bool ComputerToMove;
uint8_t PlayerTake;
uint8_t ComputerTake;
bool PlayAgain;

uint16_t MatchWidth() { return MatchPicture.Width; }

void DrawTurnScreen() {
  DrawImage(0, 0, BackgroundPicture);
  DrawText(320, 10, ShortString(texts::StateText).Append(IntToStr(MatchCount)), FixedsysFont, 0);
  DrawMatchRow(MatchCount);
  DrawText(320, 40, ComputerToMove ? texts::ComputerPlays : texts::PlayerPlays, FixedsysFont, DarkRed);
  DrawText(320, 70, texts::LastMove, FixedsysFont, 0);
  DrawText(320, 88, ShortString(texts::PlayerLine).Append(IntToStr(PlayerTake)), FixedsysFont, 0);
  DrawText(320, 104, ShortString(texts::ComputerLine).Append(IntToStr(ComputerTake)), FixedsysFont, 0);
}

// Reads keys until one is among the accepted characters.
uint8_t ReadOneOf(const char* accepted) {
  for (;;) {
    uint8_t key = ReadKey();
    for (const char* a = accepted; *a != 0; ++a)
      if (key == static_cast<uint8_t>(*a)) return key;
  }
}

void PlayOneGame() {
  ComputerToMove = false;
  ComputerTake = 0;
  PlayerTake = 0;
  MatchCount = Pile;
  RowStartX = static_cast<int16_t>(320 - (static_cast<int32_t>(MatchCount) * (MatchWidth() + 4)) / 2);
  while (MatchCount > 0) {
    DrawTurnScreen();
    Present();
    if (!ComputerToMove) {
      ComputerToMove = true;
      ShortString key;
      key.AppendChar(ReadOneOf("123"));
      PlayerTake = static_cast<uint8_t>(DigitValue(key));
      MatchCount = static_cast<int16_t>(MatchCount - PlayerTake);
    } else {
      ComputerToMove = false;
      uint8_t take = ChooseComputerMove(MatchCount);
      MatchCount = static_cast<int16_t>(MatchCount - take);
      ComputerTake = take;
    }
    if (MatchCount < 0) MatchCount = 0;
    DrawImage(0, 0, BackgroundPicture);
  }
  if (ComputerToMove) {  // the player made the last move
    DrawText(320, 40, texts::PlayerWon, FixedsysFont, DarkRed);
    uint16_t longerRow = static_cast<uint16_t>((MatchWidth() + 4) * (Pile + 3));
    if (longerRow < 640) Pile = static_cast<uint8_t>(Pile + 3);
  } else {
    DrawText(320, 40, texts::ComputerWon, FixedsysFont, DarkRed);
  }
  DrawText(320, 60, texts::Continue, FixedsysFont, 0);
  Present();
  if (ReadOneOf("an") == 'n') PlayAgain = false;
}
}  // namespace

void PlayMatches() {
  Pile = 15;
  PlayAgain = true;
  while (PlayAgain) PlayOneGame();
}

void DrawMatchRow(int16_t count) {
  PosY = 300;
  PosX = RowStartX;
  for (int16_t i = 1; i <= count; ++i) {
    DrawImage(PosX, PosY, MatchPicture);
    PosX = static_cast<int16_t>(PosX + MatchWidth() + 4);
  }
}

ShortString IntToStr(int32_t value) { return ShortString().AppendDecimal(value); }

int16_t DigitValue(const ShortString& text) {
  int32_t value = 0;
  uint8_t i = 0;
  bool negative = text.length > 0 && text.bytes[0] == '-';
  if (negative || (text.length > 0 && text.bytes[0] == '+')) i = 1;
  if (i >= text.length) return 0;
  for (; i < text.length; ++i) {
    uint8_t c = text.bytes[i];
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    if (value > 32768) return 0;
  }
  if (negative) value = -value;
  return value > 32767 ? 0 : static_cast<int16_t>(value);
}
