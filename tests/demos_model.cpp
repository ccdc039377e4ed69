// The models of ringdemo's and pixo's frames.
#include "tests/demos_model.h"

namespace demos_model {
namespace {
// Loaded at the first call and kept until the program ends, so the reference stays valid for every
// frame.
const reference::Font& Fixedsys() {
  static reference::Font font = reference::LoadFont(DATA_DIR "/fixedsys.pcx");
  return font;
}
}  // namespace

reference::Screen RingFrame(int radius, int pointerX, int pointerY, bool arrow) {
  reference::Screen s;
  s.Text(0, 0, "r=" + std::to_string(radius), Fixedsys(), 0xFFFF);
  reference::Ring(s, 319, 239, radius, 0xFFFF);
  // The arrow goes last, over text and ring.
  if (arrow) reference::Arrow(s, pointerX, pointerY);
  return s;
}

const reference::Picture& Landscape() {
  static reference::Picture p = reference::LoadPicture(DATA_DIR "/krajina.pcx");
  return p;
}

reference::Screen ViewerFrame(const reference::Picture& picture, int left, int top, int pointerX, int pointerY) {
  reference::Screen s;
  // Drawing order matters: the ring spans x 209 to 429 and y 129 to 349, within this fill, and the
  // picture may cover both.
  s.Fill(200, 100, 439, 379, 0xF800);
  reference::Ring(s, 319, 239, 110, 0);
  s.Blit(picture, left, top);
  reference::Arrow(s, pointerX, pointerY);
  return s;
}
}  // namespace demos_model
