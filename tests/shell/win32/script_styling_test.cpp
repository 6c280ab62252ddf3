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
#include "tests/support/styling_pixel_checks.h"
#include "tests/support/win32/message_pump.h"
#include "tests/support/win32/printed_grab.h"

namespace program_test {
namespace {

using telvora::testing::PumpPending;


telvora::CueStyle WhiteOnBlue() {
  telvora::CueStyle style;
  style.font_size_pt = 40;
  style.bold = false;
  style.letter_color = ui::colors::kWhite;
  style.outline_color = {0, 0, 255};
  style.outline_width_px = 2;
  return style;
}

class ScriptStylingPixelsTest : public ProgramTest {
 public:
  void SetUp() override {
    ASSERT_TRUE(StartUp());
    app.Dispatch([&] { overlay.SetCueStyle(WhiteOnBlue()); });
  }

  cue_pixels::Grab Grab() {
    PumpPending();
    return telvora::testing::PrintedGrab(WindowOf(overlay));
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
}  // namespace program_test
