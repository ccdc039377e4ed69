// velmork: the matchstick game's frame: the loading report, graphics, the
// intro screen with the rules, match play, and the shut-down.
#include "game/game.h"
#include "game/texts.h"
#include "gfx/gfxinit.h"
#include "pc/runtime.h"

FontRecord FixedsysFont;
FontRecord ArialFont;
ImageRecord BackgroundPicture;
ImageRecord MatchPicture;
int16_t PosX, PosY;
int16_t RowStartX;
Color TextColor;

namespace {
void LoadFontOrStop(const char* file, FontRecord& font, const char* success) {
  if (LoadFont(file, font) != 0) {
    WriteLn("Soubor s grafickym fontem nebyl nalezen, ci ma nespravnou velikost.");
    WriteLn(file);
    Halt(0);
  }
  WriteLn(success);
}

// The Czech line of a picture that failed to load.
void ReportFailure(uint8_t result, const char* file) {
  ShortString soubor = ShortString("Soubor ").Append(file);
  switch (result) {
    case 1:
      WriteLn(soubor.Append(" nebyl nalezen."));
      break;
    case 2:
      WriteLn(soubor.Append(" ma nespravny format."));
      break;
    case 3:
      WriteLn(soubor.Append(" je prilis velky vzhledem k pameti. (Povolte vice pameti XMS.)"));
      break;
    case 4:
      WriteLn(soubor.Append(" ma zrejme nespravny format."));
      break;
    case 5:
      WriteLn("Neni nainstalovana nebo povolena pamet XMS.");
      break;
    default:
      break;
  }
}

// The report of a picture's load on the line that announced it, and after
// a failure its reason in English.
void ReportPicture(uint8_t result, const char* file, const ImageRecord& image) {
  if (result == 0) {
    WriteLn("OK");
    return;
  }
  ReportFailure(result, file);
  WriteLn(PcxRefusal(result, file, image));
}

void DrawIntro() {
  DrawImage(0, 0, BackgroundPicture);
  PosX = 70;
  PosY = 120;
  TextColor = Rgb(57, 38, 21);
  FillRect(PosX, PosY, PosX + 500, PosY + 245, TextColor);
  HLine(PosX, PosY, PosX + 500, Rgb(87, 68, 51));
  VLine(PosX, PosY, PosY + 245, Rgb(87, 68, 51));
  HLine(PosX, PosY + 245, PosX + 500, Rgb(27, 8, 0));
  VLine(PosX + 500, PosY, PosY + 245, Rgb(27, 8, 0));
  TextColor = Rgb(223, 157, 111);
  DrawText(PosX + 170, PosY + 10, texts::TitleText, FixedsysFont, TextColor);
  DrawText(PosX + 170, PosY + 18, texts::UnderlineText, FixedsysFont, TextColor);
  PosX = 75;
  PosY = 160;
  DrawText(PosX, PosY, texts::Rule1, FixedsysFont, TextColor);
  DrawText(PosX, PosY + 16, texts::Rule2, FixedsysFont, TextColor);
  DrawText(PosX, PosY + 32, texts::Rule3, FixedsysFont, TextColor);
  DrawText(PosX, PosY + 64, texts::Rule4, FixedsysFont, TextColor);
  DrawText(PosX, PosY + 80, texts::Rule5, FixedsysFont, TextColor);
  PosY = 290;
  DrawText(PosX, PosY, texts::Credit1, FixedsysFont, TextColor);
  DrawText(PosX + 16, PosY + 16, texts::Credit2, ArialFont, TextColor);
  DrawText(PosX + 16, PosY + 32, texts::Credit3, ArialFont, TextColor);
  DrawText(PosX + 168, PosY + 55, texts::PressKey, FixedsysFont, Rgb(200, 38, 21));
}
}  // namespace

void LoadResources() {
  ClrScr();
  LoadFontOrStop("fixedsys.pcx", FixedsysFont, "Graficky font 1 byl nahran do pameti...");
  LoadFontOrStop("arial.pcx", ArialFont, "Graficky font 2 byl nahran do pameti...");
  Write("Nacitam grafiku (1/2) .... ");
  uint8_t result = LoadPcx("pozadi.pcx", BackgroundPicture);
  ReportPicture(result, "pozadi.pcx", BackgroundPicture);
  if (result != 0) Halt(0);
  Write("Nacitam grafiku (2/2) .... ");
  result = LoadPcx("sirka.pcx", MatchPicture);
  ReportPicture(result, "sirka.pcx", MatchPicture);
  if (result != 0) {
    FreeImage(BackgroundPicture);  // no block may outlive the program
    Halt(0);
  }
  GfxInit();
}

int main() {
  LoadResources();
  DrawIntro();
  Present();
  ReadKey();
  PlayMatches();
  GfxDone();
  FreeImage(BackgroundPicture);
  FreeImage(MatchPicture);
  return 0;
}
