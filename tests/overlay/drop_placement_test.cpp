// Where the overlay goes when its letters are let go after a drag.
#include "overlay/drop_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using telvora::OverlayBoundsAfterDrop;
using ui::Rect;

// Left, top, width and height. The right monitor reaches lower than this one, and the one above
// has negative tops.
const Rect kPrimary{0, 0, 1024, 768};
const Rect kRight{1024, 0, 1280, 1024};
const Rect kAbove{0, -900, 1600, 900};
const std::vector<Rect> kDesktop{kPrimary, kRight, kAbove};
// Where the first placement leaves the strip on the primary monitor.
const Rect kPlaced{10, 500, 1004, 127};

// No value means the drop stays as it is. Dropped at {900, 700}, the strip has its centre near
// (1402, 763), on the right monitor: its left becomes 1024 + 10, its width 1280 - 20, and its top
// stays 700.
TEST(DropPlacementTest, TheStripSpansTheMonitorItsCentreIsLetGoOn) {
  const struct {
    const char* name;
    // Needed to tell a change of monitor from a move within one, which leaves the drop alone.
    Rect grabbed;
    Rect dropped;
    std::optional<Rect> expected;
  } cases[] = {
      {"moved on the same monitor", kPlaced, {40, 300, 1004, 127}, std::nullopt},
      {"dragged partly off the same monitor", kPlaced, {-300, 600, 1004, 127}, std::nullopt},
      {"onto the right monitor", kPlaced, {900, 700, 1004, 127}, Rect{1034, 700, 1260, 127}},
      {"onto the right monitor, lower than the primary reaches", kPlaced,
       {1100, 900, 1004, 127}, Rect{1034, 900, 1260, 127}},
      {"onto the monitor above", kPlaced, {200, -400, 1004, 127}, Rect{10, -400, 1580, 127}},
      {"back from the right monitor", {1034, 700, 1260, 127}, {100, 200, 1260, 127},
       Rect{10, 200, 1004, 127}},
      {"let go with its centre on no monitor", kPlaced, {1400, 1100, 1004, 127}, std::nullopt},
      {"grabbed off every monitor, let go on one", {3000, 3000, 1004, 127},
       {1200, 50, 1004, 127}, Rect{1034, 50, 1260, 127}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OverlayBoundsAfterDrop(kDesktop, c.grabbed, c.dropped), c.expected) << c.name;
  }
}

// The last two drops have their centres off the only monitor; the {900, 700} one would be moved if
// the right monitor were there.
TEST(DropPlacementTest, OneMonitorNeverChangesTheDrop) {
  const std::vector<Rect> single{kPrimary};
  for (const Rect dropped : {Rect{40, 300, 1004, 127}, Rect{-600, -50, 1004, 127},
                             Rect{900, 700, 1004, 127}}) {
    EXPECT_EQ(OverlayBoundsAfterDrop(single, kPlaced, dropped), std::nullopt);
  }
}

}  // namespace
