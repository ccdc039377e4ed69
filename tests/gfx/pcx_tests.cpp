// PCX pictures: every result code with the fields it leaves, the decoder's
// run and row cases, truncated files, and DrawImage's clipping.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "gfx/pcx.h"
#include "tests/support/child_process.h"
#include "tests/support/graphics_fixture.h"
#include "tests/support/pcx_fixture.h"

namespace {

class PcxTest : public PcTest {
 protected:
  ImageRecord image{};
  uint8_t Load(const Bytes& file) {
    GiveFile("pic.pcx", file);
    return LoadPcx("pic.pcx", image);
  }
  uint16_t BlockPixel(uint32_t i) {
    const uint8_t* block = pc().XmsData(image.Handle);
    return static_cast<uint16_t>(block[i * 2] | (block[i * 2 + 1] << 8));
  }
};

TEST_F(PcxTest, LoadsPixelsAsColoursRowAfterRow) {
  ASSERT_EQ(Load(Concat({PcxHeader(2, 1, 8), Literal({200, 3}), PaletteTail()})), 0);
  EXPECT_EQ(image.Name, ShortString("pic.pcx"));
  EXPECT_EQ(image.Width, 2);
  EXPECT_EQ(image.Height, 1);
  EXPECT_EQ(image.BitsPerPixel, 8);
  EXPECT_EQ(BlockPixel(0), Pack565(Palette(200)));
  EXPECT_EQ(BlockPixel(1), Pack565(Palette(3)));
  EXPECT_EQ(pc().dos().OpenFileCount(), 0);
}

TEST_F(PcxTest, BlocksAreSizedFromTheirPixels) {
  struct Case {
    uint16_t w, h;
    uint32_t kb;
  } cases[] = {{640, 480, 601}, {320, 200, 126}, {1, 1, 1}, {512, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    ASSERT_EQ(Load(Picture(c.w, c.h)), 0);
    EXPECT_EQ(pc().XmsBlocks().back().sizeKb, c.kb);
    EXPECT_EQ(BlockPixel(static_cast<uint32_t>(c.w) * c.h - 1), Pack565(Palette(Index(c.w - 1, c.h - 1))));
    FreeImage(image);
  }
  EXPECT_TRUE(pc().XmsBlocks().empty());
}

TEST_F(PcxTest, RefusedHeadersGiveTwoWithTheNameOnly) {
  struct Case {
    const char* what;
    int at;
    uint8_t value;
  } cases[] = {{"manufacturer", 0, 11}, {"version 3", 1, 3}, {"encoding", 2, 0},
               {"1 bit", 3, 1},         {"4 bits", 3, 4},    {"three planes (24-bit)", 65, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image = ImageRecord{};
    Bytes file = Picture(4, 2);
    file[c.at] = c.value;
    EXPECT_EQ(Load(file), 2);
    EXPECT_EQ(image.Name, ShortString("pic.pcx"));
    EXPECT_EQ(image.Width, 0);
    EXPECT_EQ(image.Handle, 0);
    EXPECT_TRUE(pc().XmsBlocks().empty());
    EXPECT_EQ(pc().dos().OpenFileCount(), 0);
  }
  EXPECT_EQ(LoadPcx("missing.pcx", image), 1);
}

TEST_F(PcxTest, TooLargeForTheLargestBlockGivesThree) {
  EXPECT_EQ(Load(Concat({PcxHeader(65535, 65535, 8), PaletteTail()})), 3);
  EXPECT_EQ(image.Width, 65535);
  EXPECT_EQ(image.Height, 65535);
  EXPECT_EQ(image.BitsPerPixel, 8);
  EXPECT_EQ(image.Handle, 0);
  Start(Settings([](emu::MachineConfig& m) { m.xmsKb = 600; }));
  image = ImageRecord{};
  EXPECT_EQ(Load(Picture(640, 480)), 3);  // needs 601
  EXPECT_TRUE(pc().XmsBlocks().empty());
}

TEST_F(PcxTest, APictureNeedingExactlyTheLargestBlockLoads) {
  struct Case {
    uint32_t xmsKb;
    uint8_t code;
  } cases[] = {{126, 0}, {125, 3}};  // 320 x 200 needs 126 KB
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xmsKb);
    Start(Settings([&](emu::MachineConfig& m) { m.xmsKb = c.xmsKb; }));
    ASSERT_EQ(XmsDetect(), 0);
    image = ImageRecord{};
    EXPECT_EQ(Load(Picture(320, 200)), c.code);
    EXPECT_EQ(pc().XmsBlocks().size(), c.code == 0 ? 1u : 0u);
    if (c.code == 0) FreeImage(image);
  }
}

TEST_F(PcxTest, MissingPaletteMarkerGivesFourAndGivesTheBlockBack) {
  Bytes file = Picture(4, 2);
  file[file.size() - 769] = 11;
  EXPECT_EQ(Load(file), 4);
  EXPECT_NE(image.Handle, 0);  // keeps the freed handle's value
  EXPECT_EQ(image.Width, 0);
  EXPECT_EQ(image.Name, ShortString());
  EXPECT_TRUE(pc().XmsBlocks().empty());
  EXPECT_EQ(pc().dos().OpenFileCount(), 0);
}

TEST_F(PcxTest, WithoutDriverGivesFiveAfterReadingTheHeader) {
  Start(Settings([](emu::MachineConfig& m) { m.xms = false; }));
  EXPECT_EQ(Load(Picture(4, 2)), 5);
  EXPECT_EQ(image.Width, 4);
  EXPECT_EQ(image.Height, 2);
  EXPECT_EQ(image.Handle, 0);
}

TEST_F(PcxTest, RunsCrossRowsAndTheLongRunStores256) {
  // 16 x 17 = 272 pixels: a run of 20 across the first rows, then 192 = 256.
  ASSERT_EQ(Load(Concat({PcxHeader(16, 17, 8), RunOf(20, 5), RunOf(0, 6), PaletteTail()})), 0);
  for (uint32_t i = 0; i < 20; ++i) ASSERT_EQ(BlockPixel(i), Pack565(Palette(5))) << i;
  for (uint32_t i = 20; i < 272; ++i) ASSERT_EQ(BlockPixel(i), Pack565(Palette(6))) << i;
}

TEST_F(PcxTest, ALastRunPastThePictureStoresNothingBehindIt) {
  // 3 x 3 = 9 pixels; the block holds 1 KB. A run of 60 after 8 pixels.
  uint32_t movesBefore = pc().xms().Moves();
  ASSERT_EQ(
      Load(Concat({PcxHeader(3, 3, 8), Literal({1, 2, 3, 4, 5, 6, 7, 8}), RunOf(60, 9), PaletteTail()})), 0);
  EXPECT_EQ(BlockPixel(8), Pack565(Palette(9)));
  for (uint32_t i = 9; i < 512; ++i) ASSERT_EQ(BlockPixel(i), 0) << i;
  EXPECT_EQ(pc().xms().Moves() - movesBefore, 9u);
}

TEST_F(PcxTest, RowsAreAsLongAsTheHeaderSaysButNeverShorterThanTheWidth) {
  struct Case {
    const char* what;
    uint16_t bytesPerLine;
    Bytes data;
  } cases[] = {
      // Width 3 with 4 bytes per line: each row carries one pad byte (value 99).
      {"padded", 4, Literal({10, 11, 12, 99, 20, 21, 22, 99})},
      {"0 bytes per line: the width", 0, Literal({10, 11, 12, 20, 21, 22})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes header = PcxHeader(3, 2, 8, 1, c.bytesPerLine);
    header[66] = static_cast<uint8_t>(c.bytesPerLine), header[67] = 0;  // as stored, 0 included
    ASSERT_EQ(Load(Concat({header, c.data, PaletteTail()})), 0);
    const uint8_t expected[6] = {10, 11, 12, 20, 21, 22};
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(BlockPixel(i), Pack565(Palette(expected[i]))) << i;
    FreeImage(image);
  }
}

TEST_F(PcxTest, TruncatedFilesEndWithError100AndLeaveNoBlock) {
  Bytes shortData = Concat({PcxHeader(100, 100, 8), Literal(Bytes(50, 1)), PaletteTail()});
  Bytes under769 = Concat({PcxHeader(4, 2, 8), Literal(Bytes(8, 1))});
  Bytes headerOnly(60, 10);
  for (const Bytes* file : {&shortData, &under769, &headerOnly}) {
    ChildResult r = RunInChild([&] {
      front().echoToStdout = true;
      Load(*file);
    });
    EXPECT_EQ(r.exitCode, 100);
    EXPECT_NE(r.output.find("Runtime error 100"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("still allocated"), std::string::npos) << r.output;
  }
}

TEST_F(PcxTest, TheCommittedDataFilesLoad) {
  struct Case {
    const char* name;
    uint16_t w, h;
  } cases[] = {
      {"pozadi.pcx", 640, 480}, {"sirka.pcx", 14, 100}, {"krajina.pcx", 320, 200}, {"mozaika.pcx", 800, 600}};
  uint16_t matchWidth = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageRecord record{};
    ASSERT_EQ(LoadPcx(ShortString(DATA_DIR "/").Append(c.name), record), 0);
    EXPECT_EQ(record.Width, c.w);
    EXPECT_EQ(record.Height, c.h);
    if (std::string(c.name) == "sirka.pcx") matchWidth = record.Width;
    FreeImage(record);
  }
  EXPECT_LE(matchWidth, 22);  // the match leaves the pile room to grow to 24
}

TEST_F(PcxTest, APictureWrittenByNetpbmDecodesToItsColours) {
  if (std::system("command -v ppmtopcx >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "netpbm's ppmtopcx is not installed";
  const int w = 7, h = 5;                        // odd: the writer pads every row
  char folder[] = "/tmp/netpbm_fixture_XXXXXX";  // runs side by side each write their own
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string ppm = std::string(folder) + "/fixture.ppm", pcx = std::string(folder) + "/fixture.pcx";
  {
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        out << static_cast<char>(x * 36) << static_cast<char>(y * 60) << static_cast<char>(200 - x * 20);
  }
  ASSERT_EQ(std::system(("ppmtopcx -8bit " + ppm + " > " + pcx + " 2>/dev/null").c_str()), 0);
  ASSERT_EQ(LoadPcx(ShortString(pcx.c_str()), image), 0);
  ASSERT_EQ(image.Width, w);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb8 c{static_cast<uint8_t>(x * 36), static_cast<uint8_t>(y * 60), static_cast<uint8_t>(200 - x * 20)};
      EXPECT_EQ(BlockPixel(static_cast<uint32_t>(y * w + x)), Pack565(c)) << x << "," << y;
    }
  std::remove(ppm.c_str());
  std::remove(pcx.c_str());
  rmdir(folder);
}

class DrawImageTest : public GraphicsTest {
 protected:
  ImageRecord image{};
  void LoadPicture(uint16_t w, uint16_t h) {
    GiveFile("pic.pcx", Picture(w, h));
    ASSERT_EQ(LoadPcx("pic.pcx", image), 0);
  }
  static constexpr uint16_t Ground = 0x0841;
  // The frame shows picture pixel (px, py) at (x, y) wherever it should,
  // and the ground colour everywhere else.
  void ExpectDrawnAt(int32_t left, int32_t top) {
    FlushWindow();
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x) {
        int32_t px = x - left, py = y - top;
        bool inside = px >= 0 && py >= 0 && px < image.Width && py < image.Height;
        uint16_t expected = inside ? Pack565(Palette(Index(px, py))) : Ground;
        ASSERT_EQ(FramePixel(x, y), expected) << "at " << x << "," << y;
      }
  }
  void DrawOnGround(int16_t x, int16_t y) {
    FillRect(0, 0, 639, 479, Ground);
    DrawImage(x, y, image);
  }
};

TEST_F(DrawImageTest, ClipsOnAllFourSides) {
  struct Case {
    uint16_t w, h;
    int16_t x, y;
  } cases[] = {{641, 10, 0, 0},     {641, 10, -1, 0},   {800, 600, -100, -50}, {100, 100, 600, 450},
               {100, 100, 640, 0},  {100, 100, 0, 480}, {100, 100, -100, 0},   {100, 100, -150, 0},
               {100, 100, 0, -100}, {100, 100, 20, -30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.x << "," << c.y);
    LoadPicture(c.w, c.h);
    DrawOnGround(c.x, c.y);
    ExpectDrawnAt(c.x, c.y);
    FreeImage(image);
  }
}

TEST_F(DrawImageTest, VisibleRowsAreOneMoveEachBetweenWriteBackAndReload) {
  LoadPicture(100, 100);
  FillRect(0, 0, 639, 479, Ground);
  uint32_t moves = pc().xms().Moves();
  DrawImage(600, 450, image);  // 40 columns, 30 rows
  EXPECT_EQ(pc().xms().Moves() - moves, 32u);
  moves = pc().xms().Moves();
  DrawImage(0, -100, image);  // wholly above: write-back and reload only
  EXPECT_EQ(pc().xms().Moves() - moves, 2u);
}

TEST_F(DrawImageTest, KeepsPixelsOutsideThePictureAndDrawsNothingWhenEmptied) {
  LoadPicture(10, 10);
  FillRect(0, 0, 639, 479, Ground);
  PutPixel(50, 50, 0xFFFF);  // still in the window cache
  PutPixel(5, 5, 0xFFFF);    // under the picture
  DrawImage(0, 0, image);
  EXPECT_EQ(Frame(50, 50), 0xFFFF);
  EXPECT_EQ(Frame(5, 5), Pack565(Palette(Index(5, 5))));
  FreeImage(image);
  uint32_t moves = pc().xms().Moves();
  DrawImage(0, 0, image);
  ImageRecord never{};
  DrawImage(0, 0, never);
  EXPECT_EQ(pc().xms().Moves(), moves);
}

}  // namespace
