// pixo: shows a 256-colour PCX picture named on the console and moves it
// with the arrow keys over a red rectangle and a black circle, until Esc.
#include <stdint.h>

#include "gfx/circle.h"
#include "gfx/frame.h"
#include "gfx/gfxinit.h"
#include "gfx/pcx.h"
#include "pc/runtime.h"

// The line of every failure; on DOS the start-up writes it too when the
// processor is not a 386.
extern "C" const char ProgramFailureLine[] = "nejaka chyba...";

namespace {
ImageRecord Picture;

void DrawFrame(int16_t left, int16_t top) {
  FillRect(0, 0, 639, 479, 0);
  FillRect(200, 100, 439, 379, Rgb(255, 0, 0));
  Circle(319, 239, 110, 0);
  DrawImage(left, top, Picture);
  Present();
}

// Every failure ends the same way: the line, a key read and dropped, exit 0.
int Failed() {
  WriteLn(ProgramFailureLine);
  ReadKey();
  return 0;
}
}  // namespace

int main() {
  WriteLn();
  WriteLn();
  WriteLn("pixo 1.0 - prohlizec obrazku, tym Velmork 2026");
  WriteLn();
  WriteLn("Program pixo slouzi k prohlizeni obrazku PCX s 256 barvami.");
  WriteLn("Obrazek se posouva pomoci sipek.");
  WriteLn("Program skonci po stisku Esc.");
  WriteLn();
  WriteLn("zadej cestu k obrazku:");
  ShortString path;
  ReadLn(path);
  uint8_t loaded = LoadPcx(path, Picture);
  if (loaded != 0) {
    WriteLn(PcxRefusal(loaded, path, Picture));
    return Failed();
  }
  WriteLn("OK");
  bool useMouse = true;
  if (GfxInit(useMouse) != 0) {
    FreeImage(Picture);  // no graphics to draw in: the picture's block goes back before the wait
    return Failed();
  }
  FillRect(0, 0, 639, 479, 0);
  DrawImage(0, 0, Picture);
  Present();
  int16_t left = 0, top = 0;
  uint8_t code;
  do {
    code = ReadKey();
    if (code == 0) {
      code = ReadKey();
      if (code == 72) top = static_cast<int16_t>(top - 10);
      if (code == 80) top = static_cast<int16_t>(top + 10);
      if (code == 75) left = static_cast<int16_t>(left - 10);
      if (code == 77) left = static_cast<int16_t>(left + 10);
    }
    DrawFrame(left, top);
  } while (code != 27);
  GfxDone();
  FreeImage(Picture);
  return 0;
}
