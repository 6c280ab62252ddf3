// The overlay's cue style on the screen's pixels (a plain X server, no
// compositor: the window's shape is what it paints): the letters' colour,
// the outline's width measured in pixels, the box, the top and the bottom,
// and wrapping at the maximum width.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "overlay/cue_layout.h"
#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/x_probe.h"
#include "tests/support/cue_pixels.h"

namespace qt_test {
namespace {

constexpr uint32_t kFilm = 0x2E8B57;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlue = 0x0000FF;
// The same red the box tests ask for as {200, 0, 0}, since 200 is 0xC8. Pixels are compared for
// exact equality, so changing one means changing the other.
constexpr uint32_t kRed = 0xC80000;

// The letter and outline colours here have to stay equal to kWhite and kBlue, because the tests
// find letters and outline by counting exactly those pixel values.
telvora::CueStyle WhiteOnBlue(int outline_px) {
  telvora::CueStyle style;
  style.font_face = "DejaVu Sans";
  style.font_size_pt = 40;
  style.letter_color = ui::colors::kWhite;
  style.outline_color = {0, 0, 255};
  style.outline_width_px = outline_px;
  return style;
}

// Each test sets a style and a text through Show, which puts a plain green window around the strip
// and returns the strip's pixels. Whatever the overlay leaves unpainted then reads as kFilm. Grab
// coordinates start at the strip's top left corner, not the screen's.
class StyledCuePixelsTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running on a program that did not start.
  void SetUp() override { ASSERT_TRUE(run.Start()); }

  // The cue in `style`, over a film, grabbed from the screen.
  cue_pixels::Grab Show(const telvora::CueStyle& style, const std::string& text) {
    run.overlay.SetCueStyle(style);
    run.overlay.ShowCue(text);
    // Read after the style and the cue are set, so that the film and the grab follow the strip as
    // it is now.
    const ui::Rect o = run.overlay.bounds();
    // The film reaches 20 pixels past the strip on each side, so see-through pixels at the edges
    // are green too. It is a member so that it is still up after Show returns, for tests that read
    // the screen again.
    film = std::make_unique<PlainWindow>(
        x.get(), ui::Rect{o.left - 20, o.top - 20, o.width + 40, o.height + 40}, kFilm);
    PumpFor(300);
    return {ScreenPixels(x.get(), o), o.width, o.height};
  }

  // Members are destroyed in reverse order, so the film goes before the X connection it was made
  // on.
  XConnection x;
  QtProgram run;
  std::unique_ptr<PlainWindow> film;
};

TEST_F(StyledCuePixelsTest, TheOutlineIsAsWideAsAskedAndOnlyTheStyleColoursShow) {
  for (const int width : {1, 4, 8}) {
    SCOPED_TRACE(width);
    const cue_pixels::Grab grab = Show(WhiteOnBlue(width), "HIH LIL");
    EXPECT_GT(cue_pixels::Count(grab, kWhite), 500);
    EXPECT_EQ(cue_pixels::OutlineWidth(grab, kFilm, kBlue, kWhite), width);
    const int others = static_cast<int>(grab.pixels.size()) - cue_pixels::Count(grab, kWhite) -
                       cue_pixels::Count(grab, kBlue) - cue_pixels::Count(grab, kFilm);
    EXPECT_EQ(others, 0) << "no blended or key-coloured pixel";
  }
}

TEST_F(StyledCuePixelsTest, AnOpaqueBoxHidesTheFilmBehindTheLines) {
  telvora::CueStyle style = WhiteOnBlue(2);
  style.box_color = {200, 0, 0};
  style.box_opacity_percent = 100;
  const cue_pixels::Grab grab = Show(style, "Boxed in");
  // The box is optional and is dereferenced just below, so the test must stop here if the layout
  // has none.
  ASSERT_TRUE(run.overlay.Cue.layout().box);
  const ui::Rect in_view = *run.overlay.Cue.layout().box;
  const ui::Rect view = run.overlay.Cue.bounds();
  // The layout gives the box relative to its view, while the grab is relative to the strip. A view
  // at left 10 with a box at left 5 gives 15 in the grab.
  const ui::Rect box{view.left + in_view.left, view.top + in_view.top, in_view.width,
                     in_view.height};
  EXPECT_EQ(cue_pixels::BoundsOf(grab, kRed), box);
  int film_in_box = 0;
  for (int py = box.top; py < box.Bottom(); ++py) {
    for (int px = box.left; px < box.Right(); ++px) film_in_box += grab.at(px, py) == kFilm;
  }
  EXPECT_EQ(film_in_box, 0);
  // Beside the box the film shows: the window's shape is cut to it.
  EXPECT_EQ(grab.at(box.left - 5, box.top + box.height / 2), kFilm);
  EXPECT_EQ(grab.at(box.Right() + 5, box.top + box.height / 2), kFilm);
}

TEST_F(StyledCuePixelsTest, TheSecondScriptsCueHasItsOwnBoxAndOutlineAboveTheFirsts) {
  telvora::CueStyle style = WhiteOnBlue(2);
  style.box_color = {200, 0, 0};
  style.box_opacity_percent = 100;
  // The strip grows up to the panel's place: the panel out of the way.
  run.panel.SetPosition(0, 0);
  // The second cue has to be up before Show, which takes the grab before it returns.
  run.overlay.ShowSecondCue("En caja");
  const cue_pixels::Grab grab = Show(style, "Boxed in");
  ASSERT_TRUE(run.overlay.SecondCue.visible());
  ASSERT_TRUE(run.overlay.Cue.layout().box && run.overlay.SecondCue.layout().box);
  const auto on_strip = [](const telvora::CueView& view) {
    const ui::Rect in_view = *view.layout().box;
    return ui::Rect{view.bounds().left + in_view.left, view.bounds().top + in_view.top,
                    in_view.width, in_view.height};
  };
  const ui::Rect first = on_strip(run.overlay.Cue);
  const ui::Rect second = on_strip(run.overlay.SecondCue);
  EXPECT_LE(second.Bottom(), first.top) << "above the first's";
  // The red area's bounds must be the rectangle around both boxes. With the first at {100, 60,
  // 200, 50} and the second at {120, 0, 160, 50}, that is {100, 0, 200, 110}.
  const int left = std::min(first.left, second.left);
  const int right = std::max(first.Right(), second.Right());
  EXPECT_EQ(cue_pixels::BoundsOf(grab, kRed),
            (ui::Rect{left, second.top, right - left, first.Bottom() - second.top}))
      << "both boxes, nothing else red";
  int white = 0, blue = 0, film_seen = 0;
  for (int py = second.top; py < second.Bottom(); ++py) {
    for (int px = second.left; px < second.Right(); ++px) {
      white += grab.at(px, py) == kWhite;
      blue += grab.at(px, py) == kBlue;
      film_seen += grab.at(px, py) == kFilm;
    }
  }
  EXPECT_GT(white, 100) << "the second's letters";
  EXPECT_GT(blue, 100) << "and their outline";
  EXPECT_EQ(film_seen, 0) << "on a box the film does not show through";
}

TEST_F(StyledCuePixelsTest, TheStripSitsAtItsMarginFromTheTopOrTheBottom) {
  const ui::Rect screen{0, 0, 1024, 768};
  const struct {
    telvora::CuePosition position;
    int margin;
  } cases[] = {{telvora::CuePosition::kTop, 5}, {telvora::CuePosition::kBottom, 10}};
  for (const auto& k : cases) {
    telvora::CueStyle style = WhiteOnBlue(3);
    style.position = k.position;
    style.margin_percent = k.margin;
    Show(style, "Where am I");
    // Show's own grab covers just the strip, so the whole screen is read again to measure the
    // letters from the screen's edges.
    const cue_pixels::Grab whole{ScreenPixels(x.get(), screen), screen.width, screen.height};
    const ui::Rect letters = cue_pixels::BoundsOf(whole, kWhite);
    ASSERT_GT(letters.width, 0);
    // Integer division rounds down: 5 percent of 768 is 38, so the letters' top must lie from 38
    // to 77. 10 percent is 76, so their bottom must lie from 653 to 692.
    const int edge = screen.height * k.margin / 100;
    if (k.position == telvora::CuePosition::kTop) {
      EXPECT_GE(letters.top, edge);
      EXPECT_LT(letters.top, edge + 40);
    } else {
      EXPECT_LE(letters.Bottom(), screen.height - edge);
      EXPECT_GT(letters.Bottom(), screen.height - edge - 40);
    }
  }
}

TEST_F(StyledCuePixelsTest, LinesWrapAtTheMaximumWidth) {
  telvora::CueStyle style = WhiteOnBlue(2);
  style.max_width_percent = 40;
  const cue_pixels::Grab grab =
      Show(style, "A cue far too long for forty percent of the screen wraps");
  const ui::Rect letters = cue_pixels::BoundsOf(grab, kWhite);
  // 40 percent of 1024 is 409 after rounding down. In a strip 1024 wide the centred column starts
  // at 307, so the letters must stay between 307 and 716.
  const int column = 1024 * 40 / 100;
  const int column_left = (grab.width - column) / 2;
  EXPECT_GE(letters.left, column_left);
  EXPECT_LE(letters.Right(), column_left + column);
  EXPECT_GE(cue_pixels::Bands(grab, kWhite, 3), 3);
}

}  // namespace
}  // namespace qt_test
