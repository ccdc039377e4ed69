// Bitmap fonts of up to 8 x 16 pixels, stored as 1-bit PCX strips of 256
// glyphs, and text drawn with them into the frame.
#pragma once
#include <stdint.h>

#include "gfx/frame.h"
#include "pc/shortstr.h"

struct FontRecord {
  uint16_t GlyphHeight;
  uint16_t GlyphWidth;
  uint8_t GlyphRows[256 * 16];  // row r of glyph g at g * 16 + r; bit k = column k, 0 = ink
};

// 0 loaded, 1 cannot open, 2 not a 1-bit run-length PCX, 3 not a font's size.
uint8_t LoadFont(const ShortString& name, FontRecord& font);
// The first glyph stands at x + GlyphWidth; only ink pixels are drawn.
void DrawText(int16_t x, int16_t y, const ShortString& text, FontRecord font, Color colour);

// --- Inside the library only ---

uint8_t ReverseBits(uint8_t value);
