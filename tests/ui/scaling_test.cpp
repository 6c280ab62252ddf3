// Lengths, rectangles, fonts and pictures at 125, 150 and 200 %.
#include "ui/scaling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/failure.h"
#include "ui/font.h"

namespace ui {
namespace {

// The scaled length is length * dpi / 96, rounded to the nearest whole pixel. Negative lengths
// mirror positive ones: 3 at 144 dpi is 4.5 and gives 5, so -3 gives -5, not the -4 that rounding
// halves upwards would yield.
TEST(ScaleLength, RoundsHalvesAwayFromZeroAtEachFactor) {
  const struct {
    int length, dpi, scaled;
  } cases[] = {
      {413, 96, 413},  {0, 144, 0},     {1, 120, 1},    {2, 120, 3},  // 2.5 rounds up
      {413, 120, 516}, {414, 120, 518},  // 516.25, 517.5
      {1, 144, 2},     {3, 144, 5},     {253, 144, 380},  // 1.5, 4.5, 379.5
      {413, 192, 826}, {-3, 144, -5},   {-2, 120, -3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaleLength(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi;
  }
}

TEST(ScaleRect, ScalesEdgesSoNeighboursStillTouch) {
  // Three hot spots side by side, 3 px each, at 150 %: 4.5 px each cannot
  // all be whole, but the edges stay shared and nothing overlaps.
  const Rect a{1, 1, 3, 3}, b{4, 1, 3, 3}, c{7, 1, 3, 3};
  const Rect sa = ScaleRect(a, 144), sb = ScaleRect(b, 144), sc = ScaleRect(c, 144);
  // Left is 1 * 1.5 = 1.5, rounded to 2, and the right edge is 4 * 1.5 = 6. The width 4 is the
  // difference of the two, not 3 * 1.5 = 4.5 rounded to 5.
  EXPECT_EQ(sa, (Rect{2, 2, 4, 4}));
  EXPECT_EQ(sa.Right(), sb.left);
  EXPECT_EQ(sb.Right(), sc.left);
  // The shared edge of b and c is 7 * 1.5 = 10.5, rounded to 11, and c ends at 10 * 1.5 = 15. The
  // three widths come out as 4, 5 and 4.
  EXPECT_EQ(sc.Right(), 15);
  EXPECT_EQ(ScaleRect({343, 37, 17, 15}, 96), (Rect{343, 37, 17, 15}));
  EXPECT_EQ(ScaleRect({343, 37, 17, 15}, 192), (Rect{686, 74, 34, 30}));
  EXPECT_EQ(ScaleRect({343, 37, 17, 15}, 120), (Rect{429, 46, 21, 19}));
}

// Height is points * dpi / 72, rounded to the nearest pixel: 8 * 96 / 72 = 10.67 gives 11. The
// sign of the size carries through to the result.
TEST(FontHeight, IsMulDivOfPointsByTheDpi) {
  const struct {
    int points, dpi, pixels;
  } cases[] = {
      {8, 96, 11},  {8, 120, 13}, {8, 144, 16}, {8, 192, 21},  // 10.67, 13.33, 16, 21.33
      {9, 120, 15}, {10, 144, 20}, {30, 192, 80}, {3, 120, 5},  // 15, 20, 80, 5
      {-8, 96, -11},
  };
  for (const auto& c : cases) {
    Font font;
    font.size_pt = c.points;
    font.dpi = c.dpi;
    EXPECT_EQ(font.HeightPx(), c.pixels) << c.points << " pt at " << c.dpi;
  }
  Font design;
  EXPECT_EQ(design.dpi, kDesignDpi);
  EXPECT_NE(design.AtDpi(192), design);  // a font cache tells them apart
}

// The source index is (to + 0.5) * 4 / target size, rounded down. For a target of 6, pixel 2 gives
// 2.5 * 4 / 6 = 1.67 and so takes source pixel 1.
TEST(SourceUnderCentre, PicksThePixelUnderEachTargetCentre) {
  // 200 %: pairs; 150 %: 0 1 1 2 3 3; shrinking to half: the right one of
  // each pair.
  std::vector<int> twice, half_again, halved;
  for (int to = 0; to < 8; ++to) twice.push_back(SourceUnderCentre(to, 4, 8));
  for (int to = 0; to < 6; ++to) half_again.push_back(SourceUnderCentre(to, 4, 6));
  for (int to = 0; to < 2; ++to) halved.push_back(SourceUnderCentre(to, 4, 2));
  EXPECT_EQ(twice, (std::vector{0, 0, 1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(half_again, (std::vector{0, 1, 1, 2, 3, 3}));
  EXPECT_EQ(halved, (std::vector{1, 3}));
  // A target of size zero would mean dividing by zero, so the answer has to be a plain 0.
  EXPECT_EQ(SourceUnderCentre(0, 4, 0), 0);
}

Bitmap Row(std::vector<Color> colors) {
  Bitmap row(static_cast<int>(colors.size()), 1);
  for (int x = 0; x < row.width(); ++x) row.Set(x, 0, colors[static_cast<size_t>(x)]);
  return row;
}

// One channel is enough here, because the pictures it reads are either grey or differ in red
// alone.
uint8_t Red(const Bitmap& b, int x, int y = 0) { return b.At(x, y).r; }

TEST(ScaleBitmap, TheSameSizeIsTheSamePicture) {
  const Bitmap row = Row({{1, 2, 3}, {4, 5, 6}});
  const Bitmap same = ScaleBitmap(row, 2, 1);
  // Ids are compared rather than pixels, so a resampled copy with equal colours but an id of its
  // own would fail.
  EXPECT_EQ(same.id(), row.id());
  EXPECT_TRUE(ScaleBitmap(Bitmap(), 4, 4).empty());
  EXPECT_TRUE(ScaleBitmap(row, 0, 3).empty());
}

TEST(ScaleBitmap, EnlargingMixesNeighboursAndKeepsFlatAreasExact) {
  // A black-to-white edge at 200 %: the two pixels beside the edge are mixed
  // a quarter and three quarters, the ends stay pure.
  const Bitmap edge = Row({{0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {255, 255, 255}});
  const Bitmap twice = ScaleBitmap(edge, 8, 2);
  ASSERT_EQ(twice.width(), 8);
  ASSERT_EQ(twice.height(), 2);
  EXPECT_EQ(Red(twice, 0), 0);
  EXPECT_EQ(Red(twice, 2), 0);
  // The centre of target pixel 3 lies at 3.5 / 2 = 1.75 in the source, a quarter of the way from
  // the black centre at 1.5 to the white one at 2.5: 0.25 * 255 = 63.75, rounded to 64.
  EXPECT_EQ(Red(twice, 3), 64);   // 0.25 of white
  EXPECT_EQ(Red(twice, 4), 191);  // 0.75
  EXPECT_EQ(Red(twice, 7), 255);
  EXPECT_EQ(twice.At(3, 1), twice.At(3, 0));  // one row, so every row alike
  // 125 %: a mix between, in order.
  const Bitmap more = ScaleBitmap(edge, 5, 1);
  for (int x = 1; x < 5; ++x) EXPECT_GE(Red(more, x), Red(more, x - 1));
  EXPECT_EQ(Red(more, 0), 0);
  EXPECT_EQ(Red(more, 4), 255);
  // The centre of pixel 2 lies at 2.5 * 4 / 5 = 2.0, right on the edge, so it has to be a real
  // mix.
  EXPECT_GT(Red(more, 2), 0);
  EXPECT_LT(Red(more, 2), 255);
}

TEST(ScaleBitmap, ShrinkingAveragesWhatEachPixelCovers) {
  const Bitmap stripes = Row({{0, 0, 0}, {200, 0, 0}, {0, 0, 0}, {200, 0, 0}});
  const Bitmap halved = ScaleBitmap(stripes, 2, 1);
  // Each target pixel covers one 0 and one 200. The tolerance leaves the filter's exact weights
  // open but still refuses a result that merely picks one of the two pixels.
  EXPECT_NEAR(Red(halved, 0), 100, 25);
  EXPECT_NEAR(Red(halved, 1), 100, 25);
}

TEST(ScaleBitmap, TheKeyColourStaysWhereItWasAndLeavesNoFringe) {
  const Color key{255, 0, 255};
  const Color dark{20, 20, 20};
  const Bitmap button = Row({key, dark, dark, key});
  for (int width : {5, 6, 8}) {
    const Bitmap scaled = ScaleBitmap(button, width, 1, key);
    for (int x = 0; x < width; ++x) {
      const Color c = scaled.At(x, 0);
      // SourceUnderCentre decides which pixels are key. At width 6 the sources are 0 1 1 2 3 3, so
      // pixels 0, 4 and 5 must be exactly the key and the rest exactly dark.
      const int under = SourceUnderCentre(x, 4, width);
      if (under == 0 || under == 3) {
        EXPECT_EQ(c, key) << x << " of " << width;
      } else {
        // Only the button's own colour mixes in: no pinkish edge.
        EXPECT_EQ(c, dark) << x << " of " << width;
      }
    }
  }
}

TEST(Bitmap, FromPixelsTakesExactlyItsSize) {
  // Pixels are packed as 0xRRGGBB. The list must hold width * height of them: two fit a 2 by 1
  // picture, while one for 2 by 2 throws.
  const Bitmap made = Bitmap::FromPixels(2, 1, {0x010203u, 0x040506u});
  EXPECT_EQ(made.At(1, 0), (Color{4, 5, 6}));
  EXPECT_NE(made.id(), 0u);
  EXPECT_THROW(Bitmap::FromPixels(2, 2, {0u}), base::Failure);
}

}  // namespace
}  // namespace ui
