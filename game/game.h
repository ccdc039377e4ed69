// The game's program-level state and its parts: resources and intro
// (velmork.cpp), match play (matchplay.cpp), move evaluation (evaluate.h).
#pragma once
#include <stdint.h>

#include "gfx/font.h"
#include "gfx/frame.h"
#include "gfx/pcx.h"
#include "pc/shortstr.h"

extern FontRecord FixedsysFont;
extern FontRecord ArialFont;
extern ImageRecord BackgroundPicture;
extern ImageRecord MatchPicture;
extern int16_t PosX, PosY;
extern int16_t RowStartX;
extern Color TextColor;

// Loads the fonts and pictures with a console report and starts graphics;
// returns only when all of that succeeded, else ends the program.
void LoadResources();
void PlayMatches();
void DrawMatchRow(int16_t count);
ShortString IntToStr(int32_t value);
// The text read as a decimal integer; a failed conversion gives 0.
int16_t DigitValue(const ShortString& text);
