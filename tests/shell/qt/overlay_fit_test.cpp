// The native overlay on a real X server: a cue too wide or too tall for the
// strip is wrapped and the strip grows, so no letter is cut; a double click
// on its letters brings a covered panel forward; the stacking guard puts it
// back on top after it had to refuse raises.
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/x_probe.h"
#include "ui/label.h"

namespace qt_test {
namespace {

constexpr uint32_t kFilm = 0x2E8B57;  // a green no letter is drawn in
constexpr uint32_t kPlayer = 0x204080;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kBlack = 0x000000;

bool IsLetter(uint32_t c) { return c == kYellow || c == kBlack; }

std::string LongLine() {
  std::string line;
  while (line.size() < 127) line += "The quick brown fox jumps over the lazy dog. ";
  line.resize(127);
  return line;
}

// Whether `upper` lies above `lower` among the screen's top-level windows.
bool Above(Display* display, unsigned long upper, unsigned long lower) {
  const std::vector<unsigned long> order = StackingOrder(display);
  const auto u = std::find(order.begin(), order.end(), TopLevelOf(display, upper));
  const auto l = std::find(order.begin(), order.end(), TopLevelOf(display, lower));
  return u != order.end() && l != order.end() && u > l;
}

TEST(OverlayFit, TheWholeCueShowsAtLargeFontSizes) {
  const struct {
    int font_pt;
    std::string text;
    int lines;  // at least this many, wrapped
    bool grows;
  } cases[] = {
      {48, "Two\rlines", 2, true},
      {24, "One\rtwo\rthree\rfour", 4, true},
      {40, LongLine(), 3, true},
      // Its "T" was cut at the left edge; two lines still fit the strip.
      {40, "Telvora - subtitles by the Telvora team, example.org", 2, false},
  };
  XConnection x;
  QtProgram run;
  ASSERT_TRUE(run.Start());
  const int bottom = run.overlay.bounds().Bottom();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text + " at " + std::to_string(k.font_pt));
    run.overlay.SetCueFontSize(k.font_pt);
    run.overlay.SetCueText(k.text);
    run.overlay.RepaintCueLabels();
    const ui::Rect o = run.overlay.bounds();
    EXPECT_EQ(o.Bottom(), bottom) << "the bottom stays where it was";
    if (k.grows) {
      EXPECT_GT(o.height, 127) << "grown for the lines";
    }
    const PlainWindow film(x.get(), {o.left - 20, o.top - 20, o.width + 40, o.height + 40}, kFilm);
    PumpFor(300);
    const std::vector<uint32_t> pixels = ScreenPixels(x.get(), o);
    auto at = [&](int px, int py) { return pixels[static_cast<size_t>(py) * o.width + px]; };
    // A cut line shows its letters up to the strip's edge.
    int at_edges = 0;
    int rows_with_letters = 0;
    int lowest = -1;
    for (int py = 0; py < o.height; ++py) {
      bool row_has_letters = false;
      for (int px = 0; px < o.width; ++px) {
        if (!IsLetter(at(px, py))) continue;
        row_has_letters = true;
        if (px < 2 || px >= o.width - 2 || py >= o.height - 1) ++at_edges;
      }
      if (row_has_letters) {
        ++rows_with_letters;
        lowest = py;
      }
    }
    EXPECT_EQ(at_edges, 0) << "no letter reaches the strip's edge";
    EXPECT_GT(lowest, o.height / 2) << "the last line is drawn low in the strip";
    EXPECT_GE(static_cast<int>(ui::SplitLabelLines(run.overlay.Label2.text()).size()), k.lines);
  }
}

// A full-screen player has the keyboard and covers the panel; a double click
// on the letters brings the panel over it, with the keyboard.
TEST(OverlayFit, DoubleClickOnTheLettersBringsACoveredPanelForward) {
  XConnection x;
  QtProgram run;
  ASSERT_TRUE(run.Start());
  const unsigned long panel = QtProgram::WindowOf(run.panel);
  PlainWindow player(x.get(), {0, 0, 1024, 768}, kPlayer, true);
  player.Focus();
  player.FullScreenOnTop();
  ASSERT_TRUE(PumpUntil([&] { return Above(x.get(), player.id(), panel); }, 3000));
  ASSERT_TRUE(run.panel.visible());

  const ui::Rect o = run.overlay.bounds();
  ASSERT_TRUE(PumpUntil([&] {
    const std::vector<uint32_t> pixels = ScreenPixels(x.get(), o);
    return std::count(pixels.begin(), pixels.end(), kYellow) > 100;
  }, 3000)) << "the overlay's letters show over the player";
  const std::vector<uint32_t> pixels = ScreenPixels(x.get(), o);
  const auto first = std::find(pixels.begin(), pixels.end(), kYellow);
  const int index = static_cast<int>(first - pixels.begin());
  const int letter_x = o.left + index % o.width;
  const int letter_y = o.top + index / o.width;
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(letter_x) + " " + std::to_string(letter_y) +
                      " click --repeat 2 --delay 80 1"));
  EXPECT_TRUE(PumpUntil([&] { return Above(x.get(), panel, player.id()); }, 3000))
      << "the panel lies over the player";
  EXPECT_TRUE(PumpUntil([&] { return QtProgram::WidgetOf(run.panel)->isActiveWindow(); }, 3000))
      << "and has the keyboard";
}

// Windows that flash up over the overlay use up its
// raises; then a full-screen window maps once and stays. Nothing moves any
// more, yet the overlay comes back on top once a raise is allowed again.
TEST(OverlayFit, AWindowThatCoversTheOverlayWhileRaisesAreRefusedIsAnswered) {
  XConnection x;
  QtProgram run;
  ASSERT_TRUE(run.Start());
  const unsigned long overlay = QtProgram::WindowOf(run.overlay);
  for (int i = 0; i < 15; ++i) {
    const PlainWindow flash(x.get(), {0, 0, 1024, 768}, kPlayer, true);
    PumpFor(20);
  }
  PlainWindow player(x.get(), {0, 0, 1024, 768}, kPlayer, true);
  PumpFor(100);
  EXPECT_TRUE(PumpUntil([&] { return Above(x.get(), overlay, player.id()); }, 2500))
      << "the overlay is back on top";
}

// The screen goes from 1024 x 768 to 800 x 600 (a new resolution): the strip
// spans the smaller screen and lies on it. Needs a screen whose size RandR
// can change (the test command's resizable nested server says so).
TEST(OverlayFit, TheStripFollowsAChangeOfScreenSize) {
  if (std::getenv("TELVORA_RESIZABLE_SCREEN") == nullptr) {
    GTEST_SKIP() << "needs a screen RandR can resize";
  }
  QtProgram run;
  ASSERT_TRUE(run.Start());
  ASSERT_EQ(run.overlay.bounds(), (ui::Rect{10, 500, 1004, 127}));
  ASSERT_EQ(std::system("xrandr -s 800x600 >/dev/null 2>&1"), 0);
  EXPECT_TRUE(PumpUntil([&] { return run.overlay.bounds().width == 780; }, 5000));
  EXPECT_EQ(run.overlay.bounds(), (ui::Rect{10, 473, 780, 127}));
  EXPECT_EQ(QtProgram::WidgetOf(run.overlay)->geometry(), QRect(10, 473, 780, 127));
  ASSERT_EQ(std::system("xrandr -s 1024x768 >/dev/null 2>&1"), 0);
  EXPECT_TRUE(PumpUntil([&] { return run.overlay.bounds().width == 1004; }, 5000));
  EXPECT_EQ(run.overlay.bounds(), (ui::Rect{10, 473, 1004, 127}));
}

}  // namespace
}  // namespace qt_test
