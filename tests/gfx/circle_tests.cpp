// Circles: the integer square root and the outline's pixels row by row.
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "gfx/circle.h"
#include "tests/support/graphics_fixture.h"

namespace {

TEST(CeilSqrt, IsTheSmallestRootNotBelowTheValue) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},
                                               {1, 1},
                                               {2, 2},
                                               {24, 5},
                                               {25, 5},
                                               {-7, 0},
                                               {26, 6},
                                               {2147395600, 46340},
                                               {2147395601, 46341},
                                               {INT32_MAX, 46341},
                                               {INT32_MIN, 0}};
  for (auto [value, root] : cases) EXPECT_EQ(CeilSqrt(value), root) << value;
  // Beside every square that fits: root * root >= value > (root - 1) squared.
  for (int64_t d = 1; d * d - 1 <= INT32_MAX; ++d)
    for (int64_t value : {d * d - 1, d * d, d * d + 1}) {
      if (value < 1 || value > INT32_MAX) continue;  // 0 is in the table
      int64_t root = CeilSqrt(static_cast<int32_t>(value));
      ASSERT_TRUE(root * root >= value && (root - 1) * (root - 1) < value) << value << " gave " << root;
    }
}

class CircleTest : public GraphicsTest {
 protected:
  // The column offsets >= 0 set in row offset j below the centre (320, 240).
  std::set<int> Columns(int j) {
    std::set<int> columns;
    for (int dx = 0; dx <= 60; ++dx)
      if (Frame(320 + dx, 240 + j) == 0xFFFF) columns.insert(dx);
    return columns;
  }
  std::set<std::pair<int, int>> Drawn() {
    std::set<std::pair<int, int>> pixels;
    FlushWindow();
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (FramePixel(x, y) == 0xFFFF) pixels.insert({x, y});
    return pixels;
  }
  void Draw(int32_t cx, int32_t cy, int32_t r) {
    FillRect(0, 0, 639, 479, 0);
    Circle(cx, cy, r, 0xFFFF);
  }
};

TEST_F(CircleTest, RowsGetTheColumnsOfTheWorkedExamples) {
  const std::vector<std::vector<std::set<int>>> expected = {
      {{3}, {3}, {3}, {0, 1, 2, 3}},
      {{5}, {5}, {5}, {4, 5}, {3, 4}, {0, 1, 2, 3}},
      {{10}, {10}, {10}, {10}, {10}, {9, 10}, {8, 9}, {8}, {6, 7, 8}, {5, 6}, {0, 1, 2, 3, 4, 5}},
  };
  for (const auto& rows : expected) {
    int r = static_cast<int>(rows.size()) - 1;
    SCOPED_TRACE(r);
    Draw(320, 240, r);
    for (int j = 0; j <= r; ++j) {
      EXPECT_EQ(Columns(j), rows[j]) << "row " << j;
      EXPECT_EQ(Columns(-j), rows[j]) << "row " << -j;
    }
  }
}

TEST_F(CircleTest, MirrorsIntoFourQuadrantsWith8rPixels) {
  for (int32_t r : {1, 2, 3, 17, 40}) {
    SCOPED_TRACE(r);
    Draw(320, 240, r);
    std::set<std::pair<int, int>> pixels = Drawn();
    EXPECT_EQ(pixels.size(), static_cast<size_t>(8 * r));
    for (auto [x, y] : pixels) {
      EXPECT_TRUE(pixels.count({640 - x, y}) && pixels.count({x, 480 - y}));
      int dx = x - 320, dy = y - 240;
      EXPECT_GE(dx * dx + dy * dy, r * r);  // at or outside the exact circle
    }
  }
  Draw(320, 240, 2);  // the 16 border pixels of the 5 x 5 square
  for (auto [x, y] : Drawn()) EXPECT_TRUE(std::abs(x - 320) == 2 || std::abs(y - 240) == 2);
}

TEST_F(CircleTest, RadiusZeroNegativeRadiiAndOffScreenCentres) {
  Draw(100, 100, 0);
  EXPECT_EQ(Drawn(), (std::set<std::pair<int, int>>{{100, 100}}));
  Draw(320, 240, 3);
  auto positive = Drawn();
  Draw(320, 240, -3);
  EXPECT_EQ(Drawn(), positive);
  Draw(-5, 240, 10);  // only the right part shows
  for (auto [x, y] : Drawn()) EXPECT_LE(x, 5);
  EXPECT_FALSE(Drawn().empty());
  Draw(-100, -100, 20);
  EXPECT_TRUE(Drawn().empty());
}

// The outline in the order the circle was first drawn in: each row offset
// j from 0 to r, the column offsets from the previous row's down to its
// own, each point plotted in the four quadrants in turn. Points off the
// screen are dropped, as PutPixel drops them.
std::vector<uint16_t> ReferenceCircle(int32_t cx, int32_t cy, int32_t r, uint16_t colour,
                                      uint16_t background) {
  std::vector<uint16_t> picture(640 * 480, background);
  auto plot = [&](int64_t x, int64_t y) {
    if (x >= 0 && x < 640 && y >= 0 && y < 480) picture[y * 640 + x] = colour;
  };
  auto ceilRoot = [](int64_t value) {
    int64_t d = value <= 0 ? 0 : static_cast<int64_t>(std::sqrt(static_cast<double>(value)));
    while (d * d < value) ++d;
    while (d > 0 && (d - 1) * (d - 1) >= value) --d;
    return d;
  };
  r = std::abs(r);
  int64_t i = r;
  for (int64_t j = 0; j <= r; ++j) {
    int64_t next = ceilRoot(int64_t{r} * r - j * j);
    do {
      plot(cx + i, cy + j), plot(cx - i, cy + j), plot(cx - i, cy - j), plot(cx + i, cy - j);
      --i;
    } while (i >= next);
    i = next;
  }
  return picture;
}

// The frame's pages that hold a pixel of the picture other than background.
int PagesTouched(const std::vector<uint16_t>& picture, uint16_t background) {
  std::set<size_t> pages;
  for (size_t at = 0; at < picture.size(); ++at)
    if (picture[at] != background) pages.insert(at * 2 / PageBytes);
  return static_cast<int>(pages.size());
}

class CircleOrderTest : public CircleTest {
 protected:
  static constexpr uint16_t Background = 0x0841, Colour = 0xF81F;
  // Draws the circle on the background; the picture must be the
  // reference's, and the pages changed no more than the pages it touches
  // (each loaded once; ringdemo's goal is at most 40 a frame).
  void Check(int32_t cx, int32_t cy, int32_t r) {
    SCOPED_TRACE(testing::Message() << "centre (" << cx << ", " << cy << "), r " << r);
    FillRect(0, 0, 639, 479, Background);
    uint32_t moves = pc().xms().Moves(), bankSets = pc().video().WindowSets();
    Circle(cx, cy, r, Colour);
    uint32_t pageChanges = (pc().xms().Moves() - moves) / 2;
    EXPECT_EQ(pc().video().WindowSets(), bankSets);
    std::vector<uint16_t> expected = ReferenceCircle(cx, cy, r, Colour, Background);
    FlushWindow();
    const uint8_t* frame = pc().XmsData(FrameHandle);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::memcmp(frame, expected.data(), expected.size() * 2), 0) << "the picture differs";
    EXPECT_LE(pageChanges, static_cast<uint32_t>(PagesTouched(expected, Background)));
  }
};

TEST_F(CircleOrderTest, EveryRadiusUpTo400AboutTheCentreDrawsTheSamePictureAPageAtATime) {
  for (int32_t r = 0; r <= 400; ++r) {
    Check(319, 239, r);
    if (HasFailure()) break;
  }
}

TEST_F(CircleOrderTest, OffCentreAndOffScreenCirclesDrawTheSamePictureAPageAtATime) {
  const struct {
    int32_t cx, cy, r;
  } cases[] = {
      {0, 0, 100},         {639, 479, 50},       {-5, 240, 10},        {320, -30, 100},
      {700, 240, 100},     {320, 600, 150},      {-100, -100, 20},     {320, 700, 100},
      {320, 240, -57},     {320, 10, 300},       {100, 470, 200},      {319, 239, 46340},
      {320, 46440, 46340}, {-46000, 240, 46300}, {320, -46000, 46300}, {639, 0, 1},
  };
  for (const auto& c : cases) Check(c.cx, c.cy, c.r);
}

}  // namespace
