// The models of colortest's, ringdemo's and pixo's frames.
#include "tests/support/demos_model.h"

namespace demos_model {
namespace {
const reference::Font& Fixedsys() {
  static reference::Font font = reference::LoadFont(DATA_DIR "/fixedsys.pcx");
  return font;
}
}  // namespace

uint16_t Gradient(int picture, int x, int y) {
  int red = x / 20, green = 0, blue = y / 16;
  switch (picture) {
    case 1:
      green = (x * y) / 4800;
      break;
    case 2:
      break;
    case 3:
      red = 0, green = x / 10;
      break;
    case 4:
      green = y / 8, blue = 0;
      break;
  }
  return reference::Levels565(red, green, blue);
}

reference::Screen RingFrame(int radius, int pointerX, int pointerY, bool arrow) {
  reference::Screen s;
  s.Text(0, 0, "r=" + std::to_string(radius), Fixedsys(), 0xFFFF);
  reference::Ring(s, 319, 239, radius, 0xFFFF);
  if (arrow) reference::Arrow(s, pointerX, pointerY);
  return s;
}

const reference::Picture& Landscape() {
  static reference::Picture p = reference::LoadPicture(DATA_DIR "/krajina.pcx");
  return p;
}

reference::Screen ViewerFrame(const reference::Picture& picture, int left, int top, int pointerX,
                              int pointerY) {
  reference::Screen s;
  s.Fill(200, 100, 439, 379, 0xF800);
  reference::Ring(s, 319, 239, 110, 0);
  s.Blit(picture, left, top);
  reference::Arrow(s, pointerX, pointerY);
  return s;
}
}  // namespace demos_model
