// The overlay stays above a player that goes full screen and takes the
// focus (a window manager puts such a window above every other layer; with
// none, the player simply raises itself): the overlay comes back on top,
// the player keeps the focus and stays just below, and nothing flips back.
#include <gtest/gtest.h>

#include <QFileDialog>

#include <algorithm>

#include "tests/shell/qt/open_dialog_steps.h"
#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/x_probe.h"

namespace qt_test {
namespace {

constexpr uint32_t kPlayer = 0x204080;
constexpr uint32_t kYellow = 0xFFFF00;

// Whether `upper` lies above `lower` among the screen's top-level windows.
bool Above(Display* display, unsigned long upper, unsigned long lower) {
  const std::vector<unsigned long> order = StackingOrder(display);
  const auto u = std::find(order.begin(), order.end(), TopLevelOf(display, upper));
  const auto l = std::find(order.begin(), order.end(), TopLevelOf(display, lower));
  return u != order.end() && l != order.end() && u > l;
}

int YellowPixels(Display* display, const ui::Rect& area) {
  const std::vector<uint32_t> pixels = ScreenPixels(display, area);
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), kYellow));
}

TEST(Stacking, TheOverlayStaysAboveAFullScreenPlayerThatHasTheFocus) {
  XConnection x;
  QtProgram run;
  ASSERT_TRUE(run.Start());
  const unsigned long overlay = QtProgram::WindowOf(run.overlay);
  ASSERT_NE(overlay, 0u);

  PlainWindow player(x.get(), {0, 0, 1024, 768}, kPlayer, true);
  player.Focus();
  player.FullScreenOnTop();

  EXPECT_TRUE(PumpUntil([&] { return Above(x.get(), overlay, player.id()); }, 3000))
      << "the overlay is back on top";
  PumpFor(500);
  EXPECT_TRUE(Above(x.get(), overlay, player.id())) << "and stays there";
  EXPECT_GT(YellowPixels(x.get(), run.overlay.bounds()), 500) << "its letters show over the player";
  EXPECT_EQ(FocusedWindow(x.get()), player.id()) << "the player keeps the keyboard";
}

// The program's own dialog is not covered by its overlay: the overlay steps
// down just below it (still over the player) and goes back on top after.
TEST(Stacking, TheOverlayStepsDownBelowTheProgramsOpenDialog) {
  XConnection x;
  QtProgram run;
  ASSERT_TRUE(run.Start());
  const unsigned long overlay = QtProgram::WindowOf(run.overlay);
  // Over the lower part of the strip, clear of the panel (Open is clicked).
  const ui::Rect strip = run.overlay.bounds();
  const ui::Rect panel = run.panel.bounds();
  ASSERT_LT(panel.Bottom(), strip.Bottom());
  PlainWindow player(x.get(), {0, panel.Bottom(), 1024, 768 - panel.Bottom()}, kPlayer, true);
  player.Focus();
  ASSERT_TRUE(PumpUntil([&] { return Above(x.get(), overlay, player.id()); }, 3000));

  bool below_dialog = false;
  bool over_player = false;
  ASSERT_TRUE(WithOpenDialog(run, {[&] {
                                     const QFileDialog* open = ActiveOpenDialog();
                                     if (open == nullptr) return false;
                                     const unsigned long dialog = QtProgram::WindowOf(*open);
                                     below_dialog = Above(x.get(), dialog, overlay);
                                     over_player = Above(x.get(), overlay, player.id());
                                     return below_dialog;
                                   },
                                   [&] {
                                     if (QFileDialog* dialog = ActiveOpenDialog()) dialog->reject();
                                     return true;
                                   }}));
  EXPECT_TRUE(below_dialog) << "the dialog lies over the overlay";
  EXPECT_TRUE(over_player) << "which still lies over the player";
  player.FullScreenOnTop();
  EXPECT_TRUE(PumpUntil([&] { return Above(x.get(), overlay, player.id()); }, 3000))
      << "on top again once the dialog is gone";
}

}  // namespace
}  // namespace qt_test
