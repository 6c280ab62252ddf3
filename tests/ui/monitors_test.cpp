// Which monitor a point or a window is on, and keeping a window on one.
#include "ui/monitors.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using ui::Point;
using ui::Rect;

// The primary monitor, a second one to its right, lower and taller, and a
// third one to the left of the primary.
const Rect kPrimary{0, 0, 1024, 768};
const Rect kRight{1024, -100, 1280, 1024};
const Rect kLeft{-800, 0, 800, 600};
const std::vector<Rect> kDesktop{kPrimary, kRight, kLeft};

TEST(MonitorsTest, MonitorAtFindsTheMonitorHoldingThePoint) {
  const struct {
    Point p;
    std::optional<Rect> expected;
  } cases[] = {
      {{0, 0}, kPrimary},
      {{1023, 767}, kPrimary},
      {{1024, 0}, kRight},  // right edges are exclusive
      {{1024, -100}, kRight},
      {{-1, 10}, kLeft},
      {{-800, 599}, kLeft},
      {{-801, 10}, std::nullopt},
      {{100, 768}, std::nullopt},   // below the primary
      {{-10, 650}, std::nullopt},   // below the left one
      {{2304, 0}, std::nullopt},    // beyond the right one
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::MonitorAt(kDesktop, c.p), c.expected) << c.p.x << "," << c.p.y;
  }
}

TEST(MonitorsTest, MonitorOfGoesByTheCentreOrElseTheNearestMonitor) {
  const struct {
    Rect window;
    Rect expected;
  } cases[] = {
      {{100, 100, 400, 200}, kPrimary},
      {{900, 100, 400, 200}, kRight},     // centre 1100: mostly on the right one
      {{800, 100, 400, 200}, kPrimary},   // centre 1000
      {{-300, 100, 400, 200}, kLeft},     // centre -100
      {{-100, 700, 200, 200}, kPrimary},  // centre (0, 800): off every monitor, nearest
      {{3000, 5000, 10, 10}, kRight},     // far off, below right
      {{-5000, -5000, 10, 10}, kLeft},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::MonitorOf(kDesktop, c.window), c.expected)
        << c.window.left << "," << c.window.top;
  }
}

TEST(MonitorsTest, KeptOnMonitorCentresAWindowThatIsElsewhere) {
  const Rect panel{305, 257, 414, 253};  // centred on the primary
  // Already there: stays where the user left it.
  EXPECT_EQ(ui::KeptOnMonitor(kDesktop, kPrimary, panel), panel);
  const Rect moved{5, 5, 414, 253};
  EXPECT_EQ(ui::KeptOnMonitor(kDesktop, kPrimary, moved), moved);
  // Elsewhere: the centre of the monitor asked for.
  EXPECT_EQ(ui::KeptOnMonitor(kDesktop, kRight, panel), (Rect{1024 + 433, -100 + 385, 414, 253}));
  EXPECT_EQ(ui::KeptOnMonitor(kDesktop, kLeft, panel), (Rect{-800 + 193, 173, 414, 253}));
  // Off every monitor counts as elsewhere.
  EXPECT_EQ(ui::KeptOnMonitor(kDesktop, kPrimary, {5000, 5000, 414, 253}),
            (Rect{305, 257, 414, 253}));
}

}  // namespace
