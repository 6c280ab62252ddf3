// The alpha of a per-pixel-alpha window's picture: what each drawing
// leaves opaque, see-through or at a box's opacity, and the premultiplied
// pixels the window is handed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/alpha_plane.h"

namespace {

using ui::AlphaPlane;

constexpr uint32_t kKey = 0x000A0000;      // the background (10, 0, 0)
constexpr uint32_t kBox = 0x00202020;      // (32, 32, 32)
constexpr uint32_t kLetter = 0x00FFFF00;   // yellow

// The result is percent * 255 / 100, rounded: 50 gives 127.5 and so 128, 1 gives 2.55 and so 3, 99
// gives 252.45 and so 252. Values outside 0 to 100 are held to the ends.
TEST(AlphaOfPercentTest, RoundsToTheNearestStepAndKeepsToTheRange) {
  const struct {
    int percent;
    uint8_t alpha;
  } cases[] = {{0, 0}, {50, 128}, {100, 255}, {1, 3}, {99, 252}, {-5, 0}, {250, 255}};
  for (const auto& k : cases) EXPECT_EQ(ui::AlphaOfPercent(k.percent), k.alpha) << k.percent;
}

class AlphaPlaneTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 8;
  static constexpr int kHeight = 4;
  AlphaPlaneTest() : pixels(kWidth * kHeight, kKey) { plane.Reset({kWidth, kHeight}); }
  uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y * kWidth + x)]; }

  AlphaPlane plane;
  std::vector<uint32_t> pixels;
};

TEST_F(AlphaPlaneTest, ABoxAtHalfWithOpaqueLettersOverItAndNothingAround) {
  for (int y = 1; y < 3; ++y) {
    for (int x = 1; x < 7; ++x) at(x, y) = kBox;
  }
  plane.Fill({1, 1, 6, 2}, ui::AlphaOfPercent(50));
  // A letter picture of 2 x 1 pixels: one letter pixel, one clear one.
  const uint32_t clear = 0x00010203;
  const uint32_t letter[] = {kLetter, clear};
  // The colour goes into the pixels by hand, because the plane holds alpha alone; the letter
  // picture only tells it which places turn opaque. Its clear pixel leaves (4, 1) at the box's
  // 128.
  at(3, 1) = kLetter;
  plane.OpaqueWhereDrawn({3, 1}, {2, 1}, letter, 2, clear, {0, 0, kWidth, kHeight});
  plane.Premultiply(pixels.data(), kWidth);

  EXPECT_EQ(at(0, 0), 0u) << "outside the box: see-through, no colour";
  EXPECT_EQ(at(3, 1), 0xFF000000u | kLetter) << "the letter: opaque, its colour whole";
  // In each channel 32 * 128 / 255 is about 16, or 0x10.
  EXPECT_EQ(at(4, 1), 0x80101010u) << "the box beside it: alpha 128, colour weighed by it";
  EXPECT_EQ(at(6, 2), 0x80101010u);
  EXPECT_EQ(at(7, 2), 0u);
}

TEST_F(AlphaPlaneTest, OnlyWhatWasDrawnOverTheKeyTurnsOpaque) {
  at(2, 2) = kLetter;
  at(5, 0) = kLetter;  // outside the area looked at
  // Rows 1 to 3 are looked at, so the letter at (5, 0) keeps alpha 0.
  plane.OpaqueWhereNot({0, 1, kWidth, 3}, pixels.data(), kWidth, kKey);
  EXPECT_EQ(plane.at(2, 2), 0xFF);
  EXPECT_EQ(plane.at(3, 2), 0);
  EXPECT_EQ(plane.at(5, 0), 0);
}

TEST_F(AlphaPlaneTest, DrawingsReachingPastTheSurfaceOrTheClipAreCut) {
  // From -4 with a size of 6 it ends before 2, so (1, 1) is the last place filled.
  plane.Fill({-4, -4, 6, 6}, 0xFF);
  EXPECT_EQ(plane.at(0, 0), 0xFF);
  EXPECT_EQ(plane.at(1, 1), 0xFF);
  EXPECT_EQ(plane.at(2, 2), 0);
  const uint32_t letter[] = {kLetter, kLetter, kLetter, kLetter};
  // Four pixels from x = 6 would reach 9; the clip ends before 7, so only 6 is left, although the
  // surface also has a column 7.
  plane.OpaqueWhereDrawn({6, 3}, {4, 1}, letter, 4, 0, {0, 0, 7, kHeight});
  EXPECT_EQ(plane.at(6, 3), 0xFF);
  EXPECT_EQ(plane.at(7, 3), 0) << "past the clip";
  plane.Fill({0, 0, 0, 3}, 0xFF);  // empty: nothing
  EXPECT_EQ(plane.at(0, 2), 0);
}

}  // namespace
