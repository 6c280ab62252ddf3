// Two scripts at once on the Win32 overlay, as the window paints itself
// (Wine shows neither the colour key nor the region on screen, so the
// window is printed): the second script's cue in white above the first's
// yellow one (or below it, when set so), both at once, each outlined in black.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/shell/win32/program_run.h"
#include "tests/support/win32/message_pump.h"
#include "tests/support/win32/window_capture.h"

namespace program_test {
namespace {

using telvora::testing::PumpPending;
using telvora::testing::PumpUntil;
using telvora::testing::WindowCapture;

class SecondCueTest : public ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(StartUp()); }
};

TEST_F(SecondCueTest, BothCuesArePaintedAtOnceTheSecondAboveInWhiteOrBelowWhenSet) {
  const ScriptFile first("{0}{100000}Where is the key?\r\n");
  const ScriptFile second("1\r\n00:00:00,001 --> 00:30:00,000\r\n\xC2\xBF"
                          "D\xC3\xB3nde est\xC3\xA1 la llave?\r\n");
  app.Dispatch([&] {
    playback.Open(first.path());
    playback.OpenSecond(second.path());
    playback.Play();
    playback.Next();
  });
  ASSERT_TRUE(PumpUntil([&] { return playback.next_cue() == 1 && overlay.SecondText.visible(); },
                        3000));
  EXPECT_EQ(overlay.SecondText.text(), "\xC2\xBF" "D\xC3\xB3nde est\xC3\xA1 la llave?");
  EXPECT_EQ(overlay.Label2.text(), "Where is the key?");
  for (const bool below : {false, true}) {
    SCOPED_TRACE(below ? "below" : "above");
    app.Dispatch([&] { overlay.SetSecondCueBelow(below); });
    PumpPending();
    const WindowCapture shot = WindowCapture::Printed(WindowOf(overlay));
    ASSERT_TRUE(shot.valid());
    // Where the lower cue's letters start.
    const int split = below ? overlay.SecondText.bounds().top : overlay.Label2.bounds().top;
    const int width = shot.width();
    const ui::Rect top_part{0, 0, width, split};
    const ui::Rect bottom_part{0, split, width, shot.height() - split};
    const ui::Rect& second_part = below ? bottom_part : top_part;
    const ui::Rect& first_part = below ? top_part : bottom_part;
    EXPECT_GT(shot.Count(ui::colors::kWhite, second_part), 300) << "the second's letters";
    EXPECT_EQ(shot.Count(ui::colors::kWhite, first_part), 0);
    EXPECT_GT(shot.Count(ui::colors::kYellow, first_part), 300) << "the first's letters";
    EXPECT_EQ(shot.Count(ui::colors::kYellow, second_part), 0);
    EXPECT_GT(shot.Count(ui::colors::kBlack, second_part), 100) << "the second's outline";
  }
}

}  // namespace
}  // namespace program_test
