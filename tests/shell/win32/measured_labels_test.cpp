// Links drawn in the system's fonts, which are larger than the ones the boxes
// were laid out with: the splash's web link and the exit box's links are
// sized from their measured text, so no letter and no underline is cut.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "tests/shell/win32/program_run.h"
#include "tests/support/win32/window_capture.h"

namespace program_test {
namespace {

using telvora::testing::WindowCapture;

using MeasuredLabelsTest = ProgramTest;

// The exit box's links are underlined across their whole text: the row of
// each label with the most blue runs nearly the text's measured width.
TEST_F(MeasuredLabelsTest, TheExitBoxLinksShowTheirWholeUnderline) {
  const WindowCapture shot = WindowCapture::Printed(WindowOf(exit_box));
  ASSERT_TRUE(shot.valid());
  for (const ui::Label* link : {&exit_box.Label8, &exit_box.Label9}) {
    SCOPED_TRACE(link->text());
    const ui::Rect box = link->bounds();
    const int text_width = backend.MeasureText(link->text(), link->font()).width;
    int widest = 0;
    for (int y = box.top; y < box.top + box.height; ++y) {
      widest = std::max(widest, shot.Count(ui::colors::kBlue, {box.left, y, box.width, 1}));
    }
    EXPECT_GE(widest, text_width * 8 / 10) << "the underline shows";
  }
}

// The splash's web link ends in "example.org": its letters lie inside the
// link's box, the "g" included, and take their measured width.
TEST_F(MeasuredLabelsTest, TheSplashWebLinkShowsItsWholeCaption) {
  const WindowCapture shot = WindowCapture::Printed(WindowOf(splash));
  ASSERT_TRUE(shot.valid());
  const ui::FlatButton& link = splash.SpeedButton2;
  const ui::Rect box = link.bounds();
  const ui::Size text = backend.MeasureText(link.caption(), link.font());
  const std::optional<ui::Rect> ink = shot.Extent(ui::colors::kMaroon, box);
  ASSERT_TRUE(ink);
  EXPECT_GT(ink->left, box.left) << "nothing cut at the left";
  EXPECT_LT(ink->left + ink->width, box.left + box.width) << "nor at the right";
  EXPECT_LT(ink->top + ink->height, box.top + box.height) << "nor below";
  EXPECT_GE(ink->width, text.width - 4);
}

}  // namespace
}  // namespace program_test
