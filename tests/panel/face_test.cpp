// The panel's hot spots: hover and pressed pictures, clicks and presses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "program_fixture.h"
#include "shell/form3.h"

namespace telvora::testing {
namespace {

class FaceTest : public ProgramFixture {
 protected:
  void Click(const ui::Control& spot) { backend.Click(panel, CentreOf(spot)); }
  void DoubleClick(const ui::Control& spot) { backend.DoubleClick(panel, CentreOf(spot)); }
  void MoveOver(const ui::Control& spot) { backend.Move(panel, CentreOf(spot)); }
};

TEST_F(FaceTest, PlayHotSpotWorksOnlyOnceAScriptIsOpen) {
  MoveOver(panel.Play);
  Click(panel.Play);
  EXPECT_FALSE(panel.Play0.visible());
  EXPECT_FALSE(panel.Play1.visible());
  EXPECT_TRUE(playback.flags().open);

  Open();
  MoveOver(panel.Play);
  EXPECT_TRUE(panel.Play0.visible());
  Click(panel.Play);
  EXPECT_TRUE(panel.Play1.visible());
  EXPECT_FALSE(playback.flags().play);  // playing
  EXPECT_TRUE(playback.change_pending());
}

TEST_F(FaceTest, HoverPicturesStayUntilTheBareSkinClearsThem) {
  Open();
  MoveOver(panel.Play);
  MoveOver(panel.Stop);
  MoveOver(panel.Cerrar);
  EXPECT_TRUE(panel.Play0.visible());
  EXPECT_TRUE(panel.Stop0.visible());
  EXPECT_TRUE(panel.Cerrar1.visible());
  backend.Move(panel, {60, 220});  // bare skin
  EXPECT_FALSE(panel.Play0.visible());
  EXPECT_FALSE(panel.Stop0.visible());
  EXPECT_FALSE(panel.Cerrar1.visible());
}

TEST_F(FaceTest, LeavingAHotSpotOverTheRedBodyKeepsItsHoverPicture) {
  Open();
  MoveOver(panel.Play);
  backend.Move(panel, {200, 120});  // red: the body drags the window
  EXPECT_TRUE(panel.Play0.visible());
}

TEST_F(FaceTest, MovingOverTheCloseGlowOutsideTheHotSpotHidesIt) {
  MoveOver(panel.Cerrar);
  ASSERT_TRUE(panel.Cerrar1.visible());
  backend.Move(panel, {170, 60});  // inside Cerrar1's area, off the hot spot
  EXPECT_FALSE(panel.Cerrar1.visible());
}

TEST_F(FaceTest, EachPauseClickInvertsThePressedPauseAndPlayDoesNotReset) {
  Open();
  Click(panel.Play);
  Click(panel.Image1);
  EXPECT_TRUE(panel.Pausa1.visible());
  EXPECT_TRUE(playback.flags().play);  // paused
  Click(panel.Play);                          // play while paused
  EXPECT_TRUE(panel.Pausa1.visible());
  Click(panel.Image1);
  EXPECT_FALSE(panel.Pausa1.visible());
}

TEST_F(FaceTest, DoubleClickActsOnceOnClickSpotsAndTwiceOnPressSpots) {
  Open();
  DoubleClick(panel.Image1);  // Pause is disabled before Play: nothing
  DoubleClick(panel.Play);
  EXPECT_FALSE(playback.flags().play);  // one Play, not Play then Play
  DoubleClick(panel.Image1);
  EXPECT_TRUE(panel.Pausa1.visible());  // one inversion only
  DoubleClick(panel.HoldUp);
  EXPECT_EQ(playback.hold_text(), "12");
  EXPECT_EQ(panel.Label11.text(), "12");
}

TEST_F(FaceTest, StopShowsItsPressedPictureAndStopsPlayback) {
  Open();
  Click(panel.Play);
  backend.Press(panel, CentreOf(panel.Stop));
  EXPECT_TRUE(panel.Stop1.visible());
  EXPECT_FALSE(panel.Play1.visible());
  EXPECT_TRUE(playback.flags().open);
  backend.Release(panel, CentreOf(panel.Stop));
  EXPECT_FALSE(panel.Stop1.visible());
}

TEST_F(FaceTest, RightPressOnStopReleasedElsewhereLeavesItsPictureShown) {
  Open();
  Click(panel.Play);
  backend.Press(panel, CentreOf(panel.Stop), ui::MouseButton::kRight);
  backend.Release(panel, {60, 220}, ui::MouseButton::kRight);
  EXPECT_TRUE(panel.Stop1.visible());
}

TEST_F(FaceTest, OpenHotSpotPaintsItsPictureBeforeTheDialog) {
  bool pressed_when_asked = false;
  int repaints_when_asked = 0;
  const int repaints_before = backend.PeerOf(panel).immediate_repaints;
  backend.while_open_dialog = [&](const ui::OpenDialogRequest&) {
    pressed_when_asked = panel.Abrir1.visible();
    repaints_when_asked = backend.PeerOf(panel).immediate_repaints - repaints_before;
  };
  backend.Press(panel, CentreOf(panel.Abrir));
  ASSERT_EQ(backend.open_dialog_requests.size(), 1u);
  EXPECT_TRUE(pressed_when_asked);
  EXPECT_GE(repaints_when_asked, 1);
}

// The dialog takes the mouse release: the press is all the panel sees.
TEST_F(FaceTest, OpenHotSpotPictureGoesWhenTheDialogReturns) {
  const std::string script =
      (std::filesystem::temp_directory_path() / "telvora_face_open.sub").string();
  std::ofstream(script, std::ios::binary) << "{100}{150}A\r\n";
  const struct {
    const char* name;
    std::optional<std::string> answer;
    size_t failure_reports;
  } cases[] = {
      {"cancelled", std::nullopt, 0},
      {"opened", script, 0},
      {"failed", script + ".missing", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backend.message_boxes.clear();
    backend.open_dialog_answers = {c.answer};
    backend.Press(panel, CentreOf(panel.Abrir));
    EXPECT_EQ(backend.message_boxes.size(), c.failure_reports);
    EXPECT_FALSE(panel.Abrir1.visible());
  }
  std::filesystem::remove(script);
}

TEST_F(FaceTest, OpenHotSpotDoesNothingDuringPlayback) {
  Open();
  Click(panel.Play);
  backend.Press(panel, CentreOf(panel.Abrir));
  EXPECT_FALSE(panel.Abrir1.visible());
  EXPECT_EQ(backend.open_dialog_requests.size(), 1u);  // only the first Open
}

TEST_F(FaceTest, StepSpotsRespectTheirFlagsAndShowTheirPictures) {
  Open("{100}{150}A\r\n{200}{250}B\r\n{300}{350}C\r\n");
  backend.Press(panel, CentreOf(panel.Sig));
  EXPECT_FALSE(panel.Sig1.visible());  // Next is disabled before Play
  backend.Release(panel, CentreOf(panel.Sig));
  Click(panel.Play);
  backend.AdvanceBy(7000);
  backend.Press(panel, CentreOf(panel.Sig));
  EXPECT_TRUE(panel.Sig1.visible());
  backend.Release(panel, CentreOf(panel.Sig));
  backend.AdvanceBy(1);
  EXPECT_EQ(overlay.Label2.text(), "B");
  backend.Press(panel, CentreOf(panel.Ant));
  backend.Release(panel, CentreOf(panel.Ant));
  backend.AdvanceBy(1);
  EXPECT_EQ(overlay.Label2.text(), "A");
  backend.Press(panel, CentreOf(panel.Sincro));
  EXPECT_TRUE(panel.Sincro1.visible());
  backend.Release(panel, CentreOf(panel.Sincro));
  EXPECT_FALSE(panel.Sincro1.visible());
}

TEST_F(FaceTest, SettingSpotsStepOncePerPressWithTheirPictures) {
  const struct {
    ui::Image& spot;
    ui::Image& picture;
    const ui::Label& readout;
    const char* after;
  } rows[] = {
      {panel.AcelUp, panel.AcelUp1, panel.AcelLbl, "Speed: 1"},
      {panel.AcelDown, panel.AcelDown1, panel.AcelLbl, "Speed: 0"},
      {panel.HoldUp, panel.HoldUp1, panel.Label11, "11"},
      {panel.HoldDown, panel.HoldDown1, panel.Label11, "10"},
      {panel.DelayUp, panel.DelayUp1, panel.Label12, "31"},
      {panel.DelayDown, panel.DelayDown1, panel.Label12, "30"},
      {panel.FontUp, panel.FontUp1, panel.Label13, "25"},
      {panel.FontDown, panel.FontDown1, panel.Label13, "24"},
  };
  for (const auto& row : rows) {
    backend.Press(panel, CentreOf(row.spot), ui::MouseButton::kMiddle);
    EXPECT_TRUE(row.picture.visible()) << row.spot.name();
    EXPECT_EQ(row.readout.text(), row.after) << row.spot.name();
    backend.Release(panel, CentreOf(row.spot), ui::MouseButton::kMiddle);
    EXPECT_FALSE(row.picture.visible()) << row.spot.name();
  }
}

TEST_F(FaceTest, FrameRateRepeatStopsOnlyOnAReleaseOverAFrameRateArrow) {
  backend.Press(panel, CentreOf(panel.FPSUp), ui::MouseButton::kRight);
  backend.Release(panel, {60, 220}, ui::MouseButton::kRight);  // elsewhere
  backend.AdvanceBy(1060);
  EXPECT_EQ(playback.frame_rate_text(), "25,15");  // at once, after 1 s, and 50 ms later
  backend.Release(panel, CentreOf(panel.FPSDown), ui::MouseButton::kRight);
  backend.AdvanceBy(1000);
  EXPECT_EQ(playback.frame_rate_text(), "25,15");
  EXPECT_FALSE(panel.FPSUp1.visible());
}

TEST_F(FaceTest, CloseSpotEndsTheRunThroughTheExitBox) {
  bool exit_box_shown = false;
  backend.while_modal = [&](ui::Form& form) {
    exit_box_shown = &form == &program.exit_box();
    form.Close();
  };
  Click(panel.Cerrar);
  EXPECT_TRUE(exit_box_shown);
  EXPECT_TRUE(app.terminated());
}

TEST_F(FaceTest, PanelIsCutToItsMaskAndDraggedByItsRedBody) {
  EXPECT_EQ(panel.bounds().width, 414);
  EXPECT_EQ(panel.bounds().height, 253);
  ASSERT_TRUE(panel.region().has_value());
  EXPECT_EQ(*panel.region(), WindowShapeRects(panel.mask(), 414, 253));
  EXPECT_EQ(panel.HitTest({200, 120}), ui::HitResult::kCaption);
  EXPECT_EQ(panel.HitTest(CentreOf(panel.Play)), ui::HitResult::kClient);
  EXPECT_EQ(panel.HitTest({60, 220}), ui::HitResult::kClient);

  const ui::Rect before = panel.bounds();
  backend.Press(panel, {200, 120});
  backend.Move(panel, {230, 100});
  backend.Release(panel, {230, 100});
  EXPECT_EQ(panel.bounds().left, before.left + 30);
  EXPECT_EQ(panel.bounds().top, before.top - 20);
}

TEST_F(FaceTest, SeekBarTakesTheMouseOverRedPixelsOnlyOnceEnabled) {
  const ui::Point on_bar_over_red{100, 189};
  ASSERT_EQ(panel.HitTest(on_bar_over_red), ui::HitResult::kCaption);
  backend.Press(panel, on_bar_over_red);
  backend.Release(panel, on_bar_over_red);
  EXPECT_FALSE(playback.seeking());
  Open();
  backend.Press(panel, on_bar_over_red);
  EXPECT_TRUE(playback.seeking());
  backend.Release(panel, on_bar_over_red);
  EXPECT_FALSE(playback.seeking());
}

}  // namespace
}  // namespace telvora::testing
