// Fonts: the loader's codes and fields, the run-length edge cases, bit
// order, truncated files, and where DrawText puts its pixels.
#include <cstring>

#include "gfx/font.h"
#include "tests/support/child_process.h"
#include "tests/support/graphics_fixture.h"
#include "tests/support/pcx_fixture.h"

namespace {

// A font file of the given size whose data is the given bytes.
Bytes FontFile(uint16_t width, uint16_t height, const Bytes& data) {
  return Concat({PcxHeader(width, height, 1), data});
}

// Row bytes n = 0.. of a stream, each distinct where possible.
Bytes Rows(uint32_t count, uint32_t seed = 0) {
  Bytes rows;
  for (uint32_t n = 0; n < count; ++n) rows.push_back(static_cast<uint8_t>((n * 5 + seed) % 190));
  return rows;
}

class FontTest : public PcTest {
 protected:
  FontRecord font{};
  uint8_t Load(const Bytes& file) {
    GiveFile("font.pcx", file);
    return LoadFont("font.pcx", font);
  }
};

TEST_F(FontTest, ReverseBitsMirrorsTheByte) {
  EXPECT_EQ(ReverseBits(0x01), 0x80);
  EXPECT_EQ(ReverseBits(0xC0), 0x03);
  EXPECT_EQ(ReverseBits(0x1E), 0x78);
  for (int v = 0; v < 256; ++v) EXPECT_EQ(ReverseBits(ReverseBits(static_cast<uint8_t>(v))), v);
}

TEST_F(FontTest, LoadsEveryGlyphRowInStorageOrder) {
  Bytes rows = Rows(256 * 16);
  EXPECT_EQ(Load(FontFile(8, 4096, Literal(rows))), 0);
  EXPECT_EQ(font.GlyphWidth, 8);
  EXPECT_EQ(font.GlyphHeight, 16);
  for (uint32_t n = 0; n < rows.size(); ++n) ASSERT_EQ(font.GlyphRows[n], ReverseBits(rows[n])) << n;
  EXPECT_EQ(pc().dos().OpenFileCount(), 0);
}

TEST_F(FontTest, RefusalsLeaveTheRecordAndCloseTheFile) {
  struct Case {
    const char* what;
    Bytes file;
    uint8_t code;
  } cases[] = {
      // One case a line:
      // clang-format off
      {"manufacturer", [] { Bytes f = FontFile(8, 4096, {}); f[0] = 11; return f; }(), 2},
      {"version", [] { Bytes f = FontFile(8, 4096, {}); f[1] = 3; return f; }(), 2},
      {"encoding", [] { Bytes f = FontFile(8, 4096, {}); f[2] = 0; return f; }(), 2},
      {"bits", [] { Bytes f = FontFile(8, 4096, {}); f[3] = 8; return f; }(), 2},
      {"width 9", FontFile(9, 4096, {}), 3},
      {"width 0", FontFile(0, 4096, {}), 3},
      {"height 255", FontFile(8, 255, {}), 3},
      {"height 4352", FontFile(8, 4352, {}), 3},
      {"height 300", FontFile(8, 300, {}), 3},
      // clang-format on
  };
  std::memset(&font, 0xAB, sizeof font);
  FontRecord before = font;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Load(c.file), c.code);
    EXPECT_EQ(std::memcmp(&font, &before, sizeof font), 0);
    EXPECT_EQ(pc().dos().OpenFileCount(), 0);
  }
  EXPECT_EQ(LoadFont("no such font.pcx", font), 1);
}

TEST_F(FontTest, RunsCrossGlyphsAndTheLongRunStores256) {
  // Height 3 per glyph: a run of 5 from glyph 0 row 1 into glyph 2.
  Bytes data = Concat({Literal({0x11}), RunOf(5, 0x22), RunOf(0, 0x33)});
  uint32_t storedSoFar = 1 + 5 + 256;
  data = Concat({data, Literal(Rows(768 - storedSoFar, 7))});
  ASSERT_EQ(Load(FontFile(8, 768, data)), 0);
  EXPECT_EQ(font.GlyphHeight, 3);
  EXPECT_EQ(font.GlyphRows[0 * 16 + 0], ReverseBits(0x11));
  for (int n : {1, 2}) EXPECT_EQ(font.GlyphRows[0 * 16 + n], ReverseBits(0x22));
  for (int n : {0, 1, 2}) EXPECT_EQ(font.GlyphRows[1 * 16 + n], ReverseBits(0x22));
  // the 256 copies fill rows 6..261 in storage order: glyph 2 to glyph 87
  EXPECT_EQ(font.GlyphRows[2 * 16 + 0], ReverseBits(0x33));
  EXPECT_EQ(font.GlyphRows[87 * 16 + 0], ReverseBits(0x33));
  EXPECT_NE(font.GlyphRows[87 * 16 + 1], ReverseBits(0x33));
}

TEST_F(FontTest, ASurplusOfTheLastRunWrapsIntoGlyphZero) {
  for (uint16_t height : {3, 1}) {
    SCOPED_TRACE(height);
    uint32_t rows = 256u * height;
    Bytes data = Concat({Literal(Rows(rows - 1)), RunOf(4, 0x44)});  // 3 bytes too many
    ASSERT_EQ(Load(FontFile(8, static_cast<uint16_t>(rows), data)), 0);
    uint8_t r = ReverseBits(0x44);
    if (height == 3) {
      for (int n : {0, 1, 2}) EXPECT_EQ(font.GlyphRows[n], r);
      EXPECT_EQ(font.GlyphRows[1 * 16], ReverseBits(Rows(rows)[3]));
    } else {
      for (int g : {0, 1, 2}) EXPECT_EQ(font.GlyphRows[g * 16], r);
      EXPECT_EQ(font.GlyphRows[3 * 16], ReverseBits(Rows(rows)[3]));
    }
    EXPECT_EQ(font.GlyphRows[255 * 16 + height - 1], r);
  }
}

TEST_F(FontTest, TruncatedFilesEndWithRunTimeError100) {
  for (const Bytes& file : {FontFile(8, 4096, Literal(Rows(1000))), Bytes(100, 10)}) {
    ChildResult r = RunInChild([&] {
      front().echoToStdout = true;
      Load(file);
    });
    EXPECT_EQ(r.exitCode, 100);
    EXPECT_NE(r.output.find("Runtime error 100"), std::string::npos) << r.output;
  }
}

class TextTest : public GraphicsTest {
 protected:
  FontRecord font{};
  void LoadRows(uint16_t width, uint16_t height, uint8_t fileRow) {
    GiveFile("f.pcx",
             FontFile(width, static_cast<uint16_t>(height * 256), Literal(Bytes(height * 256, fileRow))));
    ASSERT_EQ(LoadFont("f.pcx", font), 0);
    FillRect(0, 0, 639, 479, 0);
  }
  int InkIn(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int n = 0;
    FlushWindow();
    for (int32_t y = y1; y <= y2; ++y)
      for (int32_t x = x1; x <= x2; ++x) n += FramePixel(x, y) == 0xFFFF;
    return n;
  }
};

TEST_F(TextTest, InkIsAClearBitWithTheLeftmostPixelInTheTopBit) {
  LoadRows(8, 1, 0x7F);  // leftmost pixel ink, the other seven background
  DrawText(100, 50, "A", font, 0xFFFF);
  EXPECT_EQ(Frame(108, 50), 0xFFFF);
  EXPECT_EQ(InkIn(100, 49, 130, 51), 1);
  LoadRows(5, 2, 0x00);  // a full row of ink, but only 5 columns are the glyph's
  DrawText(100, 50, "AB", font, 0xFFFF);
  EXPECT_EQ(InkIn(105, 50, 109, 51), 10);
  EXPECT_EQ(InkIn(110, 50, 114, 51), 10);
  EXPECT_EQ(InkIn(0, 0, 639, 479), 20);
}

TEST_F(TextTest, TheFirstGlyphStandsOneWidthRightAndTheRestFollow) {
  LoadRows(8, 16, 0x00);
  DrawText(100, 200, "ab", font, 0xFFFF);
  EXPECT_EQ(InkIn(100, 200, 107, 215), 0);
  EXPECT_EQ(InkIn(108, 200, 115, 215), 128);
  EXPECT_EQ(InkIn(116, 200, 123, 215), 128);
  EXPECT_EQ(InkIn(0, 0, 639, 479), 256);
  uint32_t moves = pc().xms().Moves();
  DrawText(300, 300, "", font, 0x1234);
  EXPECT_EQ(pc().xms().Moves(), moves);
  EXPECT_EQ(InkIn(0, 0, 639, 479), 256);
}

TEST_F(TextTest, LongTextsAndEdgesKeepOnlyOnScreenPixels) {
  LoadRows(2, 1, 0x00);
  ShortString text;
  for (int i = 0; i < 255; ++i) text.AppendChar('x');
  DrawText(-2, 0, text, font, 0xFFFF);  // columns 0 .. 509
  EXPECT_EQ(InkIn(0, 0, 639, 0), 510);
  LoadRows(8, 16, 0x00);
  DrawText(-12, 470, "ab", font, 0xFFFF);  // first glyph at -4..3, rows 470..485
  EXPECT_EQ(InkIn(0, 470, 639, 479), 4 * 10 + 8 * 10);
}

}  // namespace
