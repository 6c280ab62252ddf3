// The overlay's box below 100 % on X: with a compositor the window has an
// alpha channel (depth 32), the box at its opacity in the window's own
// pixels and blended with the film on the screen, and the mouse passing
// the whole window; back at 100 % or with no box, or with no compositor at
// all, the keyed window cut to the box as before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "overlay/cue_layout.h"
#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/x_probe.h"
#include "tests/support/cue_pixels.h"
#include "ui/qt/form_peer.h"

namespace qt_test {
namespace {

// Film and box differ in all three channels, and the box has red alone, so a blend of the two can
// be checked channel by channel.
constexpr uint32_t kFilm = 0x2E8B57;
constexpr ui::Color kBoxColor{200, 0, 0};

// Letters, outline and box take three plain colours far apart, so a pixel read back tells which of
// them it came from.
telvora::CueStyle WhiteOnRedBox(int opacity) {
  telvora::CueStyle style;
  style.font_face = "DejaVu Sans";
  style.font_size_pt = 40;
  style.letter_color = ui::colors::kWhite;
  style.outline_color = {0, 0, 255};
  style.outline_width_px = 3;
  style.box_color = kBoxColor;
  style.box_opacity_percent = opacity;
  return style;
}

// The shift is on an unsigned value, so a high alpha does not turn negative: 0x80640000 gives 128.
int Alpha(uint32_t argb) { return static_cast<int>(argb >> 24); }
// The shift binds tighter than the mask: 0xC80000 with shift 16 becomes 0xC8, which is 200.
int Channel(uint32_t rgb, int shift) { return static_cast<int>(rgb >> shift & 0xFF); }

class TranslucentBoxTest : public ::testing::Test {
 protected:
  // The compositor has to own the screen's selection before the program starts, so that the
  // program finds it there when it makes its windows.
  void Start(bool with_compositor) {
    if (with_compositor) {
      compositor = std::make_unique<Compositor>(x.get());
      ASSERT_TRUE(compositor->running()) << "xcompmgr did not start";
    }
    run.emplace();
    ASSERT_TRUE(run->Start());
  }
  // The program goes first, while its compositor still runs. The film and the connection are left
  // to the members' own destruction.
  void TearDown() override {
    run.reset();
    compositor.reset();
  }
  telvora::TForm2& overlay() { return run->overlay; }
  // The cast is unchecked; it holds because the program under test runs on the Qt backend.
  const ui::qt::QtFormPeer& peer() {
    return *static_cast<const ui::qt::QtFormPeer*>(overlay().peer());
  }
  unsigned long window() { return QtProgram::WindowOf(overlay()); }
  // The box on the strip, in window coordinates.
  ui::Rect Box() {
    // The box is dereferenced without a check, so call this only after Show() with a style that
    // draws one.
    const ui::Rect in_view = *overlay().Cue.layout().box;
    const ui::Rect view = overlay().Cue.bounds();
    // The layout counts from the cue view's corner, so the view's own offset is added: a view at
    // left 10 with a box at left 5 gives 15.
    return {view.left + in_view.left, view.top + in_view.top, in_view.width, in_view.height};
  }
  void Show(const telvora::CueStyle& style, const char* text) {
    overlay().SetCueStyle(style);
    overlay().ShowCue(text);
    const ui::Rect o = overlay().bounds();
    // Made at the first Show() and kept for later ones, 20 pixels wider than the strip on each
    // side. It is mapped after the overlay, yet lies under it, because PlainWindow lowers itself
    // unless told otherwise.
    if (!film) {
      film = std::make_unique<PlainWindow>(
          x.get(), ui::Rect{o.left - 20, o.top - 20, o.width + 40, o.height + 40}, kFilm);
    }
    // Painting, the server and the compositor each need time and none reports that it is done, so
    // the loop turns for a fixed while before pixels are read.
    PumpFor(400);
  }

  // Declared first and so destroyed last: the compositor and the film both keep its Display
  // pointer and use it in their destructors.
  XConnection x;
  std::unique_ptr<Compositor> compositor;
  std::optional<QtProgram> run;
  std::unique_ptr<PlainWindow> film;
};

TEST_F(TranslucentBoxTest, WithACompositorTheBoxIsHalfSeeThroughAndTheLettersOpaque) {
  Start(true);
  Show(WhiteOnRedBox(50), "Half seen");
  ASSERT_TRUE(peer().translucent());
  EXPECT_EQ(DepthOf(x.get(), window()), 32);
  const ui::Rect o = overlay().bounds();
  const cue_pixels::Grab own{WindowPixels(x.get(), window(), {0, 0, o.width, o.height}), o.width,
                             o.height};
  const ui::Rect box = Box();
  // Half of 255 is 127.5, hence 128 with a little room for rounding. Two pixels in from the corner
  // keeps the sample off the box's edge.
  EXPECT_NEAR(Alpha(own.at(box.left + 2, box.top + 2)), 128, 3) << "the box";
  EXPECT_EQ(Alpha(own.at(2, 2)), 0) << "outside the box";
  int opaque_white = 0;
  // Counts only pixels that are pure white and fully opaque, so smoothed letter edges and letters
  // drawn at the box's opacity do not pass.
  for (const uint32_t p : own.pixels) opaque_white += p == 0xFFFFFFFFu;
  EXPECT_GT(opaque_white, 300) << "the letters";
  // On the screen: half the box's red over the film.
  const cue_pixels::Grab screen{ScreenPixels(x.get(), o), o.width, o.height};
  const uint32_t blended = screen.at(box.left + 2, box.top + 2);
  // Red is (200 + 46) / 2 = 123. The box has no green or blue, so those are half the film's: 139 /
  // 2 = 69 and 87 / 2 = 43.
  EXPECT_NEAR(Channel(blended, 16), (200 + 0x2E) / 2, 6);
  EXPECT_NEAR(Channel(blended, 8), 0x8B / 2, 6);
  EXPECT_NEAR(Channel(blended, 0), 0x57 / 2, 6);
  // With alpha 0 nothing is mixed in, so the film's colour must come through exactly.
  EXPECT_EQ(screen.at(2, 2), kFilm);
}

TEST_F(TranslucentBoxTest, TheMousePassesTheTranslucentStripToTheFilm) {
  Start(true);
  Show(WhiteOnRedBox(50), "Click through");
  ASSERT_TRUE(peer().translucent());
  // An empty list means a shape was set with nothing in it; a window without an input shape
  // reports its whole rectangle instead.
  EXPECT_TRUE(InputShapeOf(x.get(), window()).empty()) << "an empty input shape";
  const ui::Rect o = overlay().bounds();
  const ui::Rect box = Box();
  // Takes in what has already arrived, so that only a press after this point can raise the count.
  film->Poll();
  const int before = film->presses;
  // xdotool wants screen coordinates, so the overlay's origin is added to the box's. The point is
  // inside the box, where an opaque strip would take the click.
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(o.left + box.left + 3) + " " +
                      std::to_string(o.top + box.top + box.height / 2) + " click 1"));
  ASSERT_TRUE(PumpUntil([&] {
    film->Poll();
    return film->presses > before;
  }));
  EXPECT_FALSE(overlay().LabelDragging);
}

TEST_F(TranslucentBoxTest, AtFullOpacityOrWithNoBoxTheStripIsKeyedAgain) {
  Start(true);
  Show(WhiteOnRedBox(50), "Back and forth");
  ASSERT_TRUE(peer().translucent());
  // Two ways to the keyed window: a fully opaque box, and no box at all. Each round ends at 50 %,
  // so the next also starts from the translucent state.
  for (const int opacity : {100, 0}) {
    SCOPED_TRACE(opacity);
    Show(WhiteOnRedBox(opacity), "Back and forth");
    EXPECT_FALSE(peer().translucent());
    // X fixes a window's depth when it is created, so a change of depth means another window;
    // window() is therefore asked afresh and not kept.
    EXPECT_EQ(DepthOf(x.get(), window()), 24);
    EXPECT_FALSE(ShapeOf(x.get(), window()).empty()) << "cut to what it draws";
    // Half again: the same form, translucent once more.
    Show(WhiteOnRedBox(50), "Back and forth");
    EXPECT_TRUE(peer().translucent());
  }
}

TEST_F(TranslucentBoxTest, WithNoCompositorTheBoxIsOpaqueAndTheShapeCutToIt) {
  Start(false);
  Show(WhiteOnRedBox(50), "No blending");
  EXPECT_FALSE(peer().translucent());
  EXPECT_EQ(DepthOf(x.get(), window()), 24);
  const ui::Rect o = overlay().bounds();
  const cue_pixels::Grab screen{ScreenPixels(x.get(), o), o.width, o.height};
  const ui::Rect box = Box();
  // The style still asks for 50 %, but the pixel is the box's plain 200, 0, 0 with no film mixed
  // in.
  EXPECT_EQ(screen.at(box.left + 2, box.top + 2), 0xC80000u);
  // Five pixels left of the box the window is cut away, so the film shows unchanged.
  EXPECT_EQ(screen.at(box.left - 5, box.top + box.height / 2), kFilm);
  EXPECT_TRUE(Covers(InputShapeOf(x.get(), window()), {box.left + 2, box.top + 2}))
      << "the opaque box takes the mouse, as it always did";
}

}  // namespace
}  // namespace qt_test
