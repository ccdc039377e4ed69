// colortest's gradients: each pixel's three channel arguments packed by
// Rgb and written with PutPixel, in the frame's own order.
#include "demos/gradients.h"

#include "gfx/frame.h"

namespace {
// The three channel arguments of Rgb for pixel (x, y) of picture Picture.
template <uint8_t Picture>
Color GradientPixel(uint16_t x, uint16_t y) {
  uint16_t red = static_cast<uint16_t>((x / 10) * 4);
  uint16_t blue = static_cast<uint16_t>(y / 2);
  switch (Picture) {
    case 1: {
      uint32_t product = static_cast<uint32_t>(x) * y;
      return Rgb(red, static_cast<uint16_t>((product / 4800) * 4), blue);
    }
    case 2:
      return Rgb(red, 0, blue);
    case 3:
      return Rgb(0, red, blue);
    default:
      return Rgb(red, blue, 0);
  }
}

// One picture's loop, its formula chosen once for all its pixels rather
// than at each pixel.
template <uint8_t Picture>
void DrawPicture() {
  for (uint16_t y = 0; y < ScreenHeight; ++y)
    for (uint16_t x = 0; x < ScreenWidth; ++x) PutPixel(x, y, GradientPixel<Picture>(x, y));
}
}  // namespace

void DrawGradient(uint8_t picture) {
  switch (picture) {
    case 1:
      return DrawPicture<1>();
    case 2:
      return DrawPicture<2>();
    case 3:
      return DrawPicture<3>();
    default:
      return DrawPicture<4>();
  }
}
