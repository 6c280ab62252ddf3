// The script's own styling on the screen's pixels: an italic run leans, a
// coloured run's letters are that colour, bold ink is wider, an underline is
// a line under the letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "overlay/cue_layout.h"
#include "tests/shell/qt/qt_program.h"
#include "tests/shell/qt/x_probe.h"
#include "tests/support/cue_pixels.h"
#include "tests/support/styling_pixel_checks.h"

namespace qt_test {
namespace {

constexpr uint32_t kFilm = 0x2E8B57;

telvora::CueStyle WhiteOnBlue() {
  telvora::CueStyle style;
  style.font_face = "DejaVu Sans";
  style.font_size_pt = 40;
  style.bold = false;
  style.letter_color = ui::colors::kWhite;
  style.outline_color = {0, 0, 255};
  style.outline_width_px = 2;
  return style;
}

class ScriptStylingPixelsTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(run.Start());
    run.overlay.SetCueStyle(WhiteOnBlue());
  }

  cue_pixels::Grab Grab() {
    const ui::Rect o = run.overlay.bounds();
    film = std::make_unique<PlainWindow>(
        x.get(), ui::Rect{o.left - 20, o.top - 20, o.width + 40, o.height + 40}, kFilm);
    PumpFor(300);
    return {ScreenPixels(x.get(), o), o.width, o.height};
  }
  cue_pixels::Grab Plain(const std::string& text) {
    run.overlay.ShowCue(text);
    return Grab();
  }
  cue_pixels::Grab Styled(const std::string& text, const script::StyleRuns& runs) {
    run.overlay.ShowStyledCue(text, {text, runs});
    return Grab();
  }

  XConnection x;
  QtProgram run;
  std::unique_ptr<PlainWindow> film;
};

// Each check is the same on every backend (the styling checks' header).
TEST_F(ScriptStylingPixelsTest, AnItalicRunLeans) { styling_pixel_checks::AnItalicRunLeans(*this); }

TEST_F(ScriptStylingPixelsTest, AColouredRunsLettersAreItsColourTheRestTheStyles) {
  styling_pixel_checks::AColouredRunsLettersAreItsColourTheRestTheStyles(*this);
}

TEST_F(ScriptStylingPixelsTest, BoldInkIsWider) { styling_pixel_checks::BoldInkIsWider(*this); }

TEST_F(ScriptStylingPixelsTest, AnUnderlineIsALineUnderTheLetters) {
  styling_pixel_checks::AnUnderlineIsALineUnderTheLetters(*this);
}

}  // namespace
}  // namespace qt_test
