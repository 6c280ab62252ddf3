// The overlay's cue style on its pixels, as the window paints itself when
// asked to print (Wine shows neither the colour key nor a window region on
// the screen; the key colour is taken as see-through), and its place through
// the window's own rectangle: the letters' colour, the outline's width
// measured in pixels, the box, the top and the bottom, and wrapping at the
// maximum width.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "overlay/cue_layout.h"
#include "tests/shell/win32/program_run.h"
#include "tests/support/cue_pixels.h"
#include "tests/support/win32/message_pump.h"
#include "tests/support/win32/printed_grab.h"
#include "ui/win32/form_peer.h"

namespace program_test {
namespace {

using telvora::testing::PumpPending;

constexpr uint32_t kSeeThrough = 0x0A0000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kRed = 0xC80000;

telvora::CueStyle WhiteOnBlue(int outline_px) {
  telvora::CueStyle style;
  style.font_size_pt = 40;
  style.letter_color = ui::colors::kWhite;
  style.outline_color = {0, 0, 255};
  style.outline_width_px = outline_px;
  return style;
}

class StyledCueTest : public ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(StartUp()); }

  cue_pixels::Grab Show(const telvora::CueStyle& style, const std::string& text) {
    app.Dispatch([&] {
      overlay.SetCueStyle(style);
      overlay.ShowCue(text);
    });
    PumpPending();
    return telvora::testing::PrintedGrab(WindowOf(overlay));
  }

  RECT WindowRect() {
    RECT r{};
    GetWindowRect(WindowOf(overlay), &r);
    return r;
  }
};

TEST_F(StyledCueTest, TheOutlineIsAsWideAsAskedAroundLettersOfTheirColour) {
  for (const int width : {1, 4, 8}) {
    SCOPED_TRACE(width);
    const cue_pixels::Grab grab = Show(WhiteOnBlue(width), "HIH LIL");
    ASSERT_GT(grab.width, 0);
    EXPECT_GT(cue_pixels::Count(grab, kWhite), 500);
    // GDI's wide pen of an even width reaches a pixel less on one side of
    // the path than on the other: the outline is `width` on one side of a
    // stroke and a pixel less on the other (a few crossings more, where a
    // row meets a curve).
    const std::vector<int> widths = cue_pixels::OutlineWidths(grab, kSeeThrough, kBlue, kWhite);
    int total = 0;
    for (const int n : widths) total += n;
    ASSERT_GT(total, 20);
    EXPECT_GT(widths[static_cast<size_t>(width)] * 3, total) << "a third of the crossings at least";
    EXPECT_GE((widths[static_cast<size_t>(width)] + widths[static_cast<size_t>(width - 1)]) * 20,
              total * 19);
  }
}

TEST_F(StyledCueTest, AnOpaqueBoxLiesBehindTheLines) {
  telvora::CueStyle style = WhiteOnBlue(2);
  style.box_color = {200, 0, 0};
  style.box_opacity_percent = 100;
  const cue_pixels::Grab grab = Show(style, "Boxed in");
  ASSERT_TRUE(overlay.Cue.layout().box);
  const ui::Rect in_view = *overlay.Cue.layout().box;
  const ui::Rect view = overlay.Cue.bounds();
  const ui::Rect box{view.left + in_view.left, view.top + in_view.top, in_view.width,
                     in_view.height};
  EXPECT_EQ(cue_pixels::BoundsOf(grab, kRed), box);
  int see_through_in_box = 0;
  for (int y = box.top; y < box.Bottom(); ++y) {
    for (int x = box.left; x < box.Right(); ++x) see_through_in_box += grab.at(x, y) == kSeeThrough;
  }
  EXPECT_EQ(see_through_in_box, 0);
  EXPECT_EQ(grab.at(box.left - 5, box.top + box.height / 2), kSeeThrough);
}

TEST_F(StyledCueTest, TheSecondScriptsCueHasItsOwnBoxAndOutlineAboveTheFirsts) {
  telvora::CueStyle style = WhiteOnBlue(2);
  style.box_color = {200, 0, 0};
  style.box_opacity_percent = 100;
  app.Dispatch([&] { overlay.ShowSecondCue("En caja"); });
  const cue_pixels::Grab grab = Show(style, "Boxed in");
  ASSERT_TRUE(overlay.SecondCue.visible());
  ASSERT_TRUE(overlay.Cue.layout().box && overlay.SecondCue.layout().box);
  const auto on_strip = [](const telvora::CueView& view) {
    const ui::Rect in_view = *view.layout().box;
    return ui::Rect{view.bounds().left + in_view.left, view.bounds().top + in_view.top,
                    in_view.width, in_view.height};
  };
  const ui::Rect first = on_strip(overlay.Cue);
  const ui::Rect second = on_strip(overlay.SecondCue);
  EXPECT_LE(second.Bottom(), first.top) << "above the first's";
  const int left = std::min(first.left, second.left);
  const int right = std::max(first.Right(), second.Right());
  EXPECT_EQ(cue_pixels::BoundsOf(grab, kRed),
            (ui::Rect{left, second.top, right - left, first.Bottom() - second.top}))
      << "both boxes, nothing else red";
  int white_in_second = 0;
  int blue_in_second = 0;
  for (int y = second.top; y < second.Bottom(); ++y) {
    for (int x = second.left; x < second.Right(); ++x) {
      white_in_second += grab.at(x, y) == kWhite;
      blue_in_second += grab.at(x, y) == kBlue;
    }
  }
  EXPECT_GT(white_in_second, 100) << "the second's letters";
  EXPECT_GT(blue_in_second, 100) << "and their outline";
}

// Below 100 % the box is blended: the overlay becomes a per-pixel-alpha
// window, still topmost and now click-through as a whole; at 100 % or with
// no box it is the keyed window again (the same window).
TEST_F(StyledCueTest, AHalfSeeThroughBoxMakesTheOverlayBlendAndFullOpacityKeysItAgain) {
  const HWND window = WindowOf(overlay);
  const auto ex_style = [&] { return GetWindowLongW(window, GWL_EXSTYLE); };
  const auto* peer = static_cast<const ui::win32::Win32FormPeer*>(overlay.peer());
  telvora::CueStyle style = WhiteOnBlue(2);
  style.box_color = {200, 0, 0};
  style.box_opacity_percent = 50;
  const cue_pixels::Grab grab = Show(style, "Half seen");
  EXPECT_EQ(ex_style() & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST),
            WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST);
  ASSERT_NE(peer->layered_pixels(), nullptr);
  const ui::Rect in_view = *overlay.Cue.layout().box;
  const ui::Rect view = overlay.Cue.bounds();
  const ui::Rect box{view.left + in_view.left, view.top + in_view.top, in_view.width,
                     in_view.height};
  const int stride = peer->layered_size().width;
  const auto handed = [&](int x, int y) { return peer->layered_pixels()[y * stride + x]; };
  EXPECT_NEAR(static_cast<int>(handed(box.left + 1, box.top + 1) >> 24), 128, 2);
  EXPECT_EQ(handed(box.left - 5, box.top + box.height / 2), 0u);
  int opaque_white = 0;
  for (int y = box.top; y < box.Bottom(); ++y) {
    for (int x = box.left; x < box.Right(); ++x) opaque_white += handed(x, y) == 0xFFFFFFFFu;
  }
  EXPECT_GT(opaque_white, 300);
  // The colours the window paints are the opaque box's.
  EXPECT_EQ(cue_pixels::BoundsOf(grab, kRed), box);

  for (const int opacity : {100, 0}) {
    SCOPED_TRACE(opacity);
    style.box_opacity_percent = opacity;
    Show(style, "Half seen");
    EXPECT_EQ(WindowOf(overlay), window);
    EXPECT_EQ(ex_style() & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST),
              WS_EX_LAYERED | WS_EX_TOPMOST);
    COLORREF key = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(window, &key, nullptr, &flags));
    EXPECT_EQ(key, RGB(10, 0, 0));
    EXPECT_EQ(peer->layered_pixels(), nullptr);
    style.box_opacity_percent = 50;
    Show(style, "Half seen");
    EXPECT_NE(ex_style() & WS_EX_TRANSPARENT, 0);
  }
}

TEST_F(StyledCueTest, TheStripSitsAtItsMarginFromTheTopOrTheBottom) {
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  for (const auto position : {telvora::CuePosition::kTop, telvora::CuePosition::kBottom}) {
    telvora::CueStyle style = WhiteOnBlue(3);
    style.position = position;
    style.margin_percent = 10;
    const cue_pixels::Grab grab = Show(style, "Where am I");
    const RECT window = WindowRect();
    const ui::Rect letters = cue_pixels::BoundsOf(grab, kWhite);
    ASSERT_GT(letters.width, 0);
    const int edge = screen_height * 10 / 100;
    if (position == telvora::CuePosition::kTop) {
      EXPECT_EQ(window.top, edge);
      EXPECT_LT(letters.top, 40);
    } else {
      EXPECT_EQ(window.bottom, screen_height - edge);
      EXPECT_GT(letters.Bottom(), grab.height - 40);
    }
  }
}

TEST_F(StyledCueTest, LinesWrapAtTheMaximumWidth) {
  telvora::CueStyle style = WhiteOnBlue(2);
  style.max_width_percent = 40;
  const cue_pixels::Grab grab = Show(style, "A cue far too long for forty percent of the screen wraps");
  const ui::Rect letters = cue_pixels::BoundsOf(grab, kWhite);
  const int column = GetSystemMetrics(SM_CXSCREEN) * 40 / 100;
  const int column_left = (grab.width - column) / 2;
  EXPECT_GE(letters.left, column_left);
  EXPECT_LE(letters.Right(), column_left + column);
  EXPECT_GE(cue_pixels::Bands(grab, kWhite, 3), 3);
}

}  // namespace
}  // namespace program_test
