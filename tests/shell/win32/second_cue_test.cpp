// Two scripts at once on the Win32 overlay, as the window paints itself
// (Wine shows neither the colour key nor the region on screen, so the
// window is printed): the second script's cue in white above the first's
// yellow one, both at once, each outlined in black.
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

TEST_F(SecondCueTest, BothCuesArePaintedAtOnceTheSecondAboveInWhite) {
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
  PumpPending();
  EXPECT_EQ(overlay.SecondText.text(), "\xC2\xBF" "D\xC3\xB3nde est\xC3\xA1 la llave?");
  EXPECT_EQ(overlay.Label2.text(), "Where is the key?");
  const WindowCapture shot = WindowCapture::Printed(WindowOf(overlay));
  ASSERT_TRUE(shot.valid());
  const int split = overlay.Label2.bounds().top;
  const int width = shot.width();
  EXPECT_GT(shot.Count(ui::colors::kWhite, {0, 0, width, split}), 300) << "the second's letters";
  EXPECT_EQ(shot.Count(ui::colors::kWhite, {0, split, width, shot.height() - split}), 0);
  EXPECT_GT(shot.Count(ui::colors::kYellow, {0, split, width, shot.height() - split}), 300)
      << "the first's letters";
  EXPECT_EQ(shot.Count(ui::colors::kYellow, {0, 0, width, split}), 0);
  EXPECT_GT(shot.Count(ui::colors::kBlack, {0, 0, width, split}), 100) << "the second's outline";
}

}  // namespace
}  // namespace program_test
