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

namespace qt_test {
namespace {

constexpr uint32_t kFilm = 0x2E8B57;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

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

script::StyleRun Whole(size_t size) {
  script::StyleRun run;
  run.end = static_cast<uint32_t>(size);
  return run;
}

class ScriptStylingPixelsTest : public ::testing::Test {
 protected:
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

TEST_F(ScriptStylingPixelsTest, AnItalicRunLeans) {
  script::StyleRun italic = Whole(3);
  italic.italic = true;
  const double upright = cue_pixels::Lean(Plain("III"), kWhite);
  const double leaning = cue_pixels::Lean(Styled("III", {italic}), kWhite);
  EXPECT_LT(std::abs(upright), 1.0);
  EXPECT_GT(leaning, 4.0);
}

TEST_F(ScriptStylingPixelsTest, AColouredRunsLettersAreItsColourTheRestTheStyles) {
  script::StyleRun red = Whole(3);
  red.rgb = kRed;
  const cue_pixels::Grab grab = Styled("RED white", {red});
  const ui::Rect red_ink = cue_pixels::BoundsOf(grab, kRed);
  const ui::Rect white_ink = cue_pixels::BoundsOf(grab, kWhite);
  EXPECT_GT(cue_pixels::Count(grab, kRed), 300);
  EXPECT_GT(cue_pixels::Count(grab, kWhite), 300);
  EXPECT_LT(red_ink.Right(), white_ink.left) << "red first, then white";
  // The outline stays the style's around both.
  EXPECT_GT(cue_pixels::Count(grab, 0x0000FF), 300);
}

TEST_F(ScriptStylingPixelsTest, BoldInkIsWider) {
  script::StyleRun bold = Whole(4);
  bold.bold = true;
  const cue_pixels::Grab plain = Plain("llll");
  const cue_pixels::Grab heavy = Styled("llll", {bold});
  EXPECT_GT(cue_pixels::Count(heavy, kWhite), cue_pixels::Count(plain, kWhite) * 13 / 10);
  EXPECT_GT(cue_pixels::BoundsOf(heavy, kWhite).width, cue_pixels::BoundsOf(plain, kWhite).width);
}

TEST_F(ScriptStylingPixelsTest, AnUnderlineIsALineUnderTheLetters) {
  script::StyleRun under = Whole(3);
  under.underline = true;
  const cue_pixels::Grab plain = Plain("ooo");
  const ui::Rect letters = cue_pixels::BoundsOf(plain, kWhite);
  const cue_pixels::Grab underlined = Styled("ooo", {under});
  EXPECT_LT(cue_pixels::LongestRow(plain, kWhite), letters.width / 2);
  EXPECT_GE(cue_pixels::LongestRow(underlined, kWhite), letters.width * 9 / 10);
  EXPECT_GT(cue_pixels::BoundsOf(underlined, kWhite).Bottom(), letters.Bottom());
}

}  // namespace
}  // namespace qt_test
