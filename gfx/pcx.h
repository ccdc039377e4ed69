// 256-colour PCX pictures: decoded into an extended-memory block of 5:6:5
// colours, drawn into the frame with clipping, and released.
#pragma once
#include <stdint.h>

#include "gfx/xms.h"
#include "pc/shortstr.h"

// Zeroed by its initialisers, so a record of static storage needs no
// start-up code.
struct ImageRecord {
  ShortString Name;
  uint16_t Width = 0;
  uint16_t Height = 0;
  uint8_t BitsPerPixel = 0;
  XmsHandle Handle = 0;
};

// 0 loaded, 1 cannot open, 2 not a 256-colour run-length PCX, 3 too large
// for the largest free block, 4 no palette marker (block given back), 5 no
// XMS driver.
uint8_t LoadPcx(const ShortString& name, ImageRecord& image);
// Why LoadPcx refused name with a non-zero code, in English: the line a
// program writes with its own.
ShortString PcxRefusal(uint8_t code, const ShortString& name, const ImageRecord& image);
void DrawImage(int16_t x, int16_t y, ImageRecord image);
void FreeImage(ImageRecord& image);
