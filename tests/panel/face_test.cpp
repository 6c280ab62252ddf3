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

// Drives the panel with simulated mouse events and checks the pictures it shows, the playback
// state and the overlay's text. The helpers aim at the centre of a control and send the event to
// the panel through the backend, so the panel's own hit testing decides what receives it. Tests
// that need a script call Open() first, and Pause and the step spots respond only after Play as
// well. Two fixed points recur: {60, 220} is skin that belongs to the panel but to no hot spot,
// and {200, 120} is red body that drags the window.
class FaceTest : public ProgramFixture {
 protected:
  void Click(const ui::Control& spot) { backend.Click(panel, CentreOf(spot)); }
  void DoubleClick(const ui::Control& spot) { backend.DoubleClick(panel, CentreOf(spot)); }
  void MoveOver(const ui::Control& spot) { backend.Move(panel, CentreOf(spot)); }
};

TEST_F(FaceTest, PlayHotSpotWorksOnlyOnceAScriptIsOpen) {
  MoveOver(ControlNamed(panel, "Play"));
  Click(ControlNamed(panel, "Play"));
  EXPECT_FALSE(ControlNamed(panel, "Play0").visible());
  EXPECT_FALSE(ControlNamed(panel, "Play1").visible());
  // True with no script loaded, and true again after Stop: the flag tells that opening is allowed,
  // not that a script is open.
  EXPECT_TRUE(playback.flags().open);

  Open();
  MoveOver(ControlNamed(panel, "Play"));
  EXPECT_TRUE(ControlNamed(panel, "Play0").visible());
  Click(ControlNamed(panel, "Play"));
  EXPECT_TRUE(ControlNamed(panel, "Play1").visible());
  // The play flag reads the same way: false while playing, because Play is not on offer then, and
  // true again once paused.
  EXPECT_FALSE(playback.flags().play);  // playing
  EXPECT_TRUE(playback.change_pending());
}

// Moving from one hot spot straight to another clears nothing, so three hover pictures are lit at
// once here. One move over the skin then clears them together.
TEST_F(FaceTest, HoverPicturesStayUntilTheBareSkinClearsThem) {
  Open();
  MoveOver(ControlNamed(panel, "Play"));
  MoveOver(ControlNamed(panel, "Stop"));
  MoveOver(ControlNamed(panel, "Cerrar"));
  EXPECT_TRUE(ControlNamed(panel, "Play0").visible());
  EXPECT_TRUE(ControlNamed(panel, "Stop0").visible());
  EXPECT_TRUE(ControlNamed(panel, "Cerrar1").visible());
  backend.Move(panel, {60, 220});  // bare skin
  EXPECT_FALSE(ControlNamed(panel, "Play0").visible());
  EXPECT_FALSE(ControlNamed(panel, "Stop0").visible());
  EXPECT_FALSE(ControlNamed(panel, "Cerrar1").visible());
}

TEST_F(FaceTest, LeavingAHotSpotOverTheRedBodyKeepsItsHoverPicture) {
  Open();
  MoveOver(ControlNamed(panel, "Play"));
  // This point hit-tests as caption, not client, so the move does not clear the hover picture as a
  // move over the skin would.
  backend.Move(panel, {200, 120});  // red: the body drags the window
  EXPECT_TRUE(ControlNamed(panel, "Play0").visible());
}

TEST_F(FaceTest, MovingOverTheCloseGlowOutsideTheHotSpotHidesIt) {
  MoveOver(ControlNamed(panel, "Cerrar"));
  ASSERT_TRUE(ControlNamed(panel, "Cerrar1").visible());
  backend.Move(panel, {170, 60});  // inside Cerrar1's area, off the hot spot
  EXPECT_FALSE(ControlNamed(panel, "Cerrar1").visible());
}

TEST_F(FaceTest, EachPauseClickInvertsThePressedPauseAndPlayDoesNotReset) {
  Open();
  Click(ControlNamed(panel, "Play"));
  Click(ControlNamed(panel, "Image1"));
  EXPECT_TRUE(ControlNamed(panel, "Pausa1").visible());
  EXPECT_TRUE(playback.flags().play);  // paused
  // Play is on offer while paused, yet clicking it leaves the pressed Pause picture up. Only the
  // second click on Image1 takes it down, so that picture follows the count of Pause clicks and
  // not the play state.
  Click(ControlNamed(panel, "Play"));  // play while paused
  EXPECT_TRUE(ControlNamed(panel, "Pausa1").visible());
  Click(ControlNamed(panel, "Image1"));
  EXPECT_FALSE(ControlNamed(panel, "Pausa1").visible());
}

// Spots that act on a click see one click in a double click, while spots that act on a press see
// two presses. Two inversions would leave Pausa1 hidden, and two presses take the hold from 10 to
// 12.
TEST_F(FaceTest, DoubleClickActsOnceOnClickSpotsAndTwiceOnPressSpots) {
  Open();
  DoubleClick(ControlNamed(panel, "Image1"));  // Pause is disabled before Play: nothing
  DoubleClick(ControlNamed(panel, "Play"));
  EXPECT_FALSE(playback.flags().play);  // one Play, not Play then Play
  DoubleClick(ControlNamed(panel, "Image1"));
  EXPECT_TRUE(ControlNamed(panel, "Pausa1").visible());  // one inversion only
  DoubleClick(ControlNamed(panel, "HoldUp"));
  EXPECT_EQ(playback.hold_text(), "12");
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "Label11").text(), "12");
}

TEST_F(FaceTest, StopShowsItsPressedPictureAndStopsPlayback) {
  Open();
  Click(ControlNamed(panel, "Play"));
  // Press and Release are sent apart because Stop acts on the press: Play1 is already gone and
  // opening is allowed again before the button comes up. The release only takes the picture down.
  backend.Press(panel, CentreOf(ControlNamed(panel, "Stop")));
  EXPECT_TRUE(ControlNamed(panel, "Stop1").visible());
  EXPECT_FALSE(ControlNamed(panel, "Play1").visible());
  EXPECT_TRUE(playback.flags().open);
  backend.Release(panel, CentreOf(ControlNamed(panel, "Stop")));
  EXPECT_FALSE(ControlNamed(panel, "Stop1").visible());
}

// Stop1 is hidden by a release over the spot, so one that lands on the skin leaves it up. The
// right button works the spot just as the left one does.
TEST_F(FaceTest, RightPressOnStopReleasedElsewhereLeavesItsPictureShown) {
  Open();
  Click(ControlNamed(panel, "Play"));
  backend.Press(panel, CentreOf(ControlNamed(panel, "Stop")), ui::MouseButton::kRight);
  backend.Release(panel, {60, 220}, ui::MouseButton::kRight);
  EXPECT_TRUE(ControlNamed(panel, "Stop1").visible());
}

TEST_F(FaceTest, OpenHotSpotPaintsItsPictureBeforeTheDialog) {
  bool pressed_when_asked = false;
  int repaints_when_asked = 0;
  // Taken before the press, so that repaints from the panel's start are not counted as the one
  // that must come before the dialog.
  const int repaints_before = backend.PeerOf(panel).immediate_repaints;
  backend.while_open_dialog = [&](const ui::OpenDialogRequest&) {
    pressed_when_asked = ControlNamed(panel, "Abrir1").visible();
    repaints_when_asked = backend.PeerOf(panel).immediate_repaints - repaints_before;
  };
  backend.Press(panel, CentreOf(ControlNamed(panel, "Abrir")));
  ASSERT_EQ(backend.open_dialog_requests.size(), 1u);
  EXPECT_TRUE(pressed_when_asked);
  EXPECT_GE(repaints_when_asked, 1);
}

// The dialog takes the mouse release: the press is all the panel sees.
TEST_F(FaceTest, OpenHotSpotPictureGoesWhenTheDialogReturns) {
  const std::string script =
      (std::filesystem::temp_directory_path() / "telvora_face_open.sub").string();
  // Binary mode keeps "\r\n" from turning into "\r\r\n" on Windows. The stream is a temporary, so
  // the file is flushed and closed at the end of this statement, before the panel reads it.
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
    // Cleared on each pass so that the count belongs to this case alone; the failed open is the
    // one that must report.
    backend.message_boxes.clear();
    backend.open_dialog_answers = {c.answer};
    backend.Press(panel, CentreOf(ControlNamed(panel, "Abrir")));
    EXPECT_EQ(backend.message_boxes.size(), c.failure_reports);
    EXPECT_FALSE(ControlNamed(panel, "Abrir1").visible());
  }
  std::filesystem::remove(script);
}

TEST_F(FaceTest, OpenHotSpotDoesNothingDuringPlayback) {
  Open();
  Click(ControlNamed(panel, "Play"));
  backend.Press(panel, CentreOf(ControlNamed(panel, "Abrir")));
  EXPECT_FALSE(ControlNamed(panel, "Abrir1").visible());
  EXPECT_EQ(backend.open_dialog_requests.size(), 1u);  // only the first Open
}

TEST_F(FaceTest, StepSpotsRespectTheirFlagsAndShowTheirPictures) {
  Open("{100}{150}A\r\n{200}{250}B\r\n{300}{350}C\r\n");
  backend.Press(panel, CentreOf(ControlNamed(panel, "Sig")));
  EXPECT_FALSE(ControlNamed(panel, "Sig1").visible());  // Next is disabled before Play
  backend.Release(panel, CentreOf(ControlNamed(panel, "Sig")));
  Click(ControlNamed(panel, "Play"));
  // At 25 frames a second, frame 200 is 8 s into the script, so 7 s after Play the clock alone has
  // not brought up B. Seeing B below is therefore the work of Next.
  backend.AdvanceBy(7000);
  backend.Press(panel, CentreOf(ControlNamed(panel, "Sig")));
  EXPECT_TRUE(ControlNamed(panel, "Sig1").visible());
  backend.Release(panel, CentreOf(ControlNamed(panel, "Sig")));
  // The overlay is read only after the clock has moved by 1 ms, which lets the step take effect;
  // the same holds for the step back to A.
  backend.AdvanceBy(1);
  EXPECT_EQ(overlay.Label2.text(), "B");
  backend.Press(panel, CentreOf(ControlNamed(panel, "Ant")));
  backend.Release(panel, CentreOf(ControlNamed(panel, "Ant")));
  backend.AdvanceBy(1);
  EXPECT_EQ(overlay.Label2.text(), "A");
  backend.Press(panel, CentreOf(ControlNamed(panel, "Sincro")));
  EXPECT_TRUE(ControlNamed(panel, "Sincro1").visible());
  backend.Release(panel, CentreOf(ControlNamed(panel, "Sincro")));
  EXPECT_FALSE(ControlNamed(panel, "Sincro1").visible());
}

TEST_F(FaceTest, SettingSpotsStepOncePerPressWithTheirPictures) {
  // The rows run in order on one panel and each builds on the one before: Up takes the hold from
  // 10 to 11 and Down brings it back to 10. Moving or dropping a row changes the values expected
  // after it.
  const struct {
    const ui::Control& spot;
    const ui::Control& picture;
    const ui::Label& readout;
    const char* after;
  } rows[] = {
      {ControlNamed(panel, "AcelUp"), ControlNamed(panel, "AcelUp1"),
       ControlNamed<ui::Label>(panel, "AcelLbl"), "Speed: 1"},
      {ControlNamed(panel, "AcelDown"), ControlNamed(panel, "AcelDown1"),
       ControlNamed<ui::Label>(panel, "AcelLbl"), "Speed: 0"},
      {ControlNamed(panel, "HoldUp"), ControlNamed(panel, "HoldUp1"),
       ControlNamed<ui::Label>(panel, "Label11"), "11"},
      {ControlNamed(panel, "HoldDown"), ControlNamed(panel, "HoldDown1"),
       ControlNamed<ui::Label>(panel, "Label11"), "10"},
      {ControlNamed(panel, "DelayUp"), ControlNamed(panel, "DelayUp1"),
       ControlNamed<ui::Label>(panel, "Label12"), "31"},
      {ControlNamed(panel, "DelayDown"), ControlNamed(panel, "DelayDown1"),
       ControlNamed<ui::Label>(panel, "Label12"), "30"},
      {ControlNamed(panel, "FontUp"), ControlNamed(panel, "FontUp1"),
       ControlNamed<ui::Label>(panel, "Label13"), "25"},
      {ControlNamed(panel, "FontDown"), ControlNamed(panel, "FontDown1"),
       ControlNamed<ui::Label>(panel, "Label13"), "24"},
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
  backend.Press(panel, CentreOf(ControlNamed(panel, "FPSUp")), ui::MouseButton::kRight);
  backend.Release(panel, {60, 220}, ui::MouseButton::kRight);  // elsewhere
  // Steps of 0.05 fall at 0, 1000 and 1050 ms, giving 25.15. The next is due at 1100 ms, so 1060
  // leaves a margin on both sides. Reaching three steps also shows that the release over the skin
  // did not stop the repeat.
  backend.AdvanceBy(1060);
  EXPECT_EQ(playback.frame_rate_text(), "25,15");  // at once, after 1 s, and 50 ms later
  // Either frame-rate arrow ends the repeat: this release is over the down arrow, though the up
  // arrow was pressed, and it hides the up arrow's picture too.
  backend.Release(panel, CentreOf(ControlNamed(panel, "FPSDown")), ui::MouseButton::kRight);
  backend.AdvanceBy(1000);
  EXPECT_EQ(playback.frame_rate_text(), "25,15");
  EXPECT_FALSE(ControlNamed(panel, "FPSUp1").visible());
}

TEST_F(FaceTest, CloseSpotEndsTheRunThroughTheExitBox) {
  bool exit_box_shown = false;
  // Stands in for the user while a modal form is up. Comparing addresses proves that it is the
  // exit box, and closing it lets the click return, after which the application must have ended.
  backend.while_modal = [&](ui::Form& form) {
    exit_box_shown = &form == &program.exit_box();
    form.Close();
  };
  Click(ControlNamed(panel, "Cerrar"));
  EXPECT_TRUE(exit_box_shown);
  EXPECT_TRUE(app.terminated());
}

TEST_F(FaceTest, PanelIsCutToItsMaskAndDraggedByItsRedBody) {
  EXPECT_EQ(panel.bounds().width, 414);
  EXPECT_EQ(panel.bounds().height, 253);
  ASSERT_TRUE(panel.region().has_value());
  EXPECT_EQ(*panel.region(), WindowShapeRects(panel.mask(), 414, 253));
  EXPECT_EQ(panel.HitTest({200, 120}), ui::HitResult::kCaption);
  EXPECT_EQ(panel.HitTest(CentreOf(ControlNamed(panel, "Play"))), ui::HitResult::kClient);
  EXPECT_EQ(panel.HitTest({60, 220}), ui::HitResult::kClient);

  // A copy, since the drag changes the panel's bounds. Going from {200, 120} to {230, 100} must
  // shift the window 30 right and 20 up.
  const ui::Rect before = panel.bounds();
  backend.Press(panel, {200, 120});
  backend.Move(panel, {230, 100});
  backend.Release(panel, {230, 100});
  EXPECT_EQ(panel.bounds().left, before.left + 30);
  EXPECT_EQ(panel.bounds().top, before.top - 20);
}

TEST_F(FaceTest, SeekBarTakesTheMouseOverRedPixelsOnlyOnceEnabled) {
  // The bar lies over red mask pixels, so while it is disabled the point belongs to the drag area
  // and a press starts no seek. Once a script is open the bar takes the press, and seeking lasts
  // until the release.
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

TEST_F(FaceTest, TheSettingsReadOutTakesClicksOnTheDragArea) {
  const ui::Label& settings = ControlNamed<ui::Label>(panel, "SettingsLbl");
  EXPECT_EQ(settings.text(), "Settings");
  EXPECT_EQ(settings.text_color, ui::colors::kMaroon);
  // It lies on the red screen, which drags the window elsewhere.
  const ui::Point at = CentreOf(settings);
  // The mask is read by row first, then column, so y comes before x here, unlike in a Point.
  EXPECT_EQ(ClassifyMaskPixel(panel.mask(), at.y, static_cast<unsigned>(at.x)), MaskClass::kRed);
  EXPECT_EQ(panel.HitTest(at), ui::HitResult::kClient);
  // Two pixels past the label's right edge the window drags again, so the label takes no more than
  // its own area out of the drag area.
  EXPECT_EQ(panel.HitTest({settings.bounds().Right() + 2, at.y}), ui::HitResult::kCaption);
  int chosen = 0;
  panel.OnSettingsChosen = [&] { ++chosen; };
  Click(settings);
  EXPECT_EQ(chosen, 1);
  // Clear of its neighbours, so a click meant for it lands on it alone.
  for (const char* other : {"HotkeysLbl", "Label11", "Label14", "Label12", "ProgressBar1"}) {
    const ui::Rect a = settings.bounds();
    const ui::Rect b = ControlNamed(panel, other).bounds();
    // The comparisons are strict, so neighbours that merely touch pass: a label ending at 50 does
    // not overlap one starting at 50.
    const bool overlap = a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() &&
                         b.top < a.Bottom();
    EXPECT_FALSE(overlap) << other;
  }
}

}  // namespace
}  // namespace telvora::testing
