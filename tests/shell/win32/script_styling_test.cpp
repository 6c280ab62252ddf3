// The script's own styling on the overlay's pixels as the window paints
// itself when asked to print (Wine shows neither the colour key nor a
// window region on the screen): an italic run leans, a coloured run's
// letters are that colour, bold ink is wider, an underline is a line under
// the letters.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "overlay/cue_layout.h"
#include "tests/shell/win32/program_run.h"
#include "tests/support/cue_pixels.h"
#include "tests/support/win32/message_pump.h"
#include "tests/support/win32/window_capture.h"

namespace program_test {
namespace {

using telvora::testing::PumpPending;
using telvora::testing::WindowCapture;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

telvora::CueStyle WhiteOnBlue() {
  telvora::CueStyle style;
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

class ScriptStylingPixelsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartUp());
    app.Dispatch([&] { overlay.SetCueStyle(WhiteOnBlue()); });
  }

  cue_pixels::Grab Grab() {
    PumpPending();
    const WindowCapture shot = WindowCapture::Printed(WindowOf(overlay));
    cue_pixels::Grab grab;
    grab.width = shot.width();
    grab.height = shot.height();
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const ui::Color c = shot.At(x, y);
        grab.pixels.push_back(uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
      }
    }
    return grab;
  }
  cue_pixels::Grab Plain(const std::string& text) {
    app.Dispatch([&] { overlay.ShowCue(text); });
    return Grab();
  }
  cue_pixels::Grab Styled(const std::string& text, const script::StyleRuns& runs) {
    app.Dispatch([&] { overlay.ShowStyledCue(text, {text, runs}); });
    return Grab();
  }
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
}  // namespace program_test
