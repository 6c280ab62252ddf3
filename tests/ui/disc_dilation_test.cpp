// The unsmoothed outline grown around letter pixels: as far as a round pen
// of the width reaches (exactly `radius` across a straight stem), no
// further, and cut at the picture's edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <numeric>
#include <vector>

#include "ui/disc_dilation.h"

namespace {

int Count(const std::vector<uint8_t>& v) { return std::accumulate(v.begin(), v.end(), 0); }

TEST(DiscDilationTest, OnePixelGrowsIntoADiscOfTheRadius) {
  // Pixels whose centre lies within radius + ½ of the letter pixel's.
  const struct {
    int radius;
    int pixels;
  } cases[] = {{0, 1}, {1, 9}, {2, 21}, {4, 69}, {8, 225}};
  constexpr int kSize = 21;
  for (const auto& k : cases) {
    std::vector<uint8_t> mask(kSize * kSize, 0);
    mask[10 * kSize + 10] = 1;
    const std::vector<uint8_t> grown = ui::DilateByDisc(mask, kSize, kSize, k.radius);
    EXPECT_EQ(Count(grown), k.pixels) << k.radius;
    EXPECT_EQ(grown[10 * kSize + 10 + k.radius], 1) << k.radius;
    if (10 + k.radius + 1 < kSize) {
      EXPECT_EQ(grown[10 * kSize + 10 + k.radius + 1], 0) << k.radius;
    }
  }
}

TEST(DiscDilationTest, AStemIsOutlinedExactlyTheRadiusOnEachSide) {
  constexpr int kWidth = 30;
  constexpr int kHeight = 20;
  std::vector<uint8_t> mask(kWidth * kHeight, 0);
  for (int y = 2; y < 18; ++y) {
    for (int x = 12; x < 15; ++x) mask[y * kWidth + x] = 1;
  }
  for (const int radius : {1, 3, 4, 8}) {
    const std::vector<uint8_t> grown = ui::DilateByDisc(mask, kWidth, kHeight, radius);
    int left = kWidth;
    int right = -1;
    for (int x = 0; x < kWidth; ++x) {
      if (grown[10 * kWidth + x] != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    EXPECT_EQ(12 - left, radius);
    EXPECT_EQ(right - 14, radius);
  }
}

TEST(DiscDilationTest, EdgesEmptyMasksAndShortBuffersGiveNoStrayPixels) {
  std::vector<uint8_t> corner(5 * 4, 0);
  corner[0] = 1;
  const std::vector<uint8_t> grown = ui::DilateByDisc(corner, 5, 4, 2);
  EXPECT_EQ(Count(grown), 8) << "the quarter of the disc inside the picture";
  EXPECT_EQ(Count(ui::DilateByDisc(std::vector<uint8_t>(20, 0), 5, 4, 3)), 0);
  EXPECT_EQ(ui::DilateByDisc(std::vector<uint8_t>(3, 1), 5, 4, 1), std::vector<uint8_t>(20, 0))
      << "a mask smaller than the picture draws nothing";
  EXPECT_TRUE(ui::DilateByDisc({}, 0, 0, 4).empty());
}

}  // namespace
