// The setting arrows the panel handles itself: the frame-rate arrows repeat
// while held; the font arrows step the overlay's cue style.
#include <gtest/gtest.h>

#include "program_fixture.h"

namespace telvora::testing {
namespace {

class ArrowsTest : public ProgramFixture {
 protected:
  void Press(const char* spot) { backend.Press(panel, CentreOf(ControlNamed(panel, spot))); }
  void Release(const char* spot) { backend.Release(panel, CentreOf(ControlNamed(panel, spot))); }
};

TEST_F(ArrowsTest, HoldingTheUpArrowRepeatsAfterASecondThenTwentyTimesASecond) {
  Press("FPSUp");
  EXPECT_TRUE(ControlNamed(panel, "FPSUp1").visible());
  EXPECT_EQ(playback.frame_rate_text(), "25,05");
  backend.AdvanceBy(2000);
  Release("FPSUp");
  EXPECT_FALSE(ControlNamed(panel, "FPSUp1").visible());
  // 1 at once, 1 after 1 s, then one each 50 ms for the second second.
  EXPECT_EQ(playback.frame_rate_text(), "26,1");  // 25 + 22 * 0.05
  EXPECT_EQ(panel.repeat_timer().interval(), 1000u);
  EXPECT_FALSE(panel.repeat_timer().enabled());
  backend.AdvanceBy(5000);
  EXPECT_EQ(playback.frame_rate_text(), "26,1");
}

TEST_F(ArrowsTest, HoldingTheDownArrowStepsDown) {
  Press("FPSDown");
  EXPECT_TRUE(ControlNamed(panel, "FPSDw1").visible());
  backend.AdvanceBy(1000);
  Release("FPSDown");
  EXPECT_EQ(playback.frame_rate_text(), "24,9");
}

TEST_F(ArrowsTest, FontSizeStepsAllThreeOverlayLabelsAndStopsAtOne) {
  Press("FontUp");
  Release("FontUp");
  EXPECT_EQ(overlay.Label2.font().size_pt, 25);
  EXPECT_EQ(overlay.Label1.font(), overlay.Label2.font());
  EXPECT_EQ(overlay.Label3.font(), overlay.Label2.font());
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "Label13").text(), "25");
  for (int i = 0; i < 40; ++i) {
    Press("FontDown");
    Release("FontDown");
  }
  EXPECT_EQ(overlay.Label2.font().size_pt, 1);
  EXPECT_EQ(overlay.Label3.font().size_pt, 1);
  EXPECT_EQ(overlay.cue_style().font_size_pt, 1);
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "Label13").text(), "1");
}

}  // namespace
}  // namespace telvora::testing
