// When cues show and hide, on the virtual clock.
#include <gtest/gtest.h>

#include "playback_fixture.h"

namespace telvora::testing {
namespace {

constexpr const char* kTwoCues = "{100}{150}A\r\n{200}{250}B\r\n";

class SchedulerTest : public PlaybackFixture {
 protected:
  // Records what the overlay shows after each moment a tick falls due, until
  // playback has ended (Open enabled again) or `limit_ms` passed.
  std::vector<Change> Run(int64_t limit_ms = 60'000) {
    std::vector<Change> changes;
    std::string last = Shown();
    const int64_t end = Now() + limit_ms;
    while (backend.AdvanceToNextTick(end - Now())) {
      const std::string shown = Shown();
      if (shown != last) changes.push_back({Now(), shown});
      last = shown;
      if (panel.Button1.enabled()) break;
    }
    return changes;
  }
  std::string Shown() const { return CueShown() ? OverlayText() : "-"; }
};

TEST_F(SchedulerTest, TwoCueExampleShowsHidesAndStopsByItself) {
  Open(kTwoCues);
  Play();
  EXPECT_EQ(OverlayText(), kIdleBanner);  // the banner stays up during the delay
  EXPECT_EQ(Run(), (std::vector<Change>{
                       {7000, "A"}, {10000, "-"}, {11000, "B"}, {14000, kIdleBanner}}));
  EXPECT_EQ(Flags(), "1110000");
}

TEST_F(SchedulerTest, HoldLongerThanTheGapIsCutByTheNextCue) {
  Open(kTwoCues);
  panel.Mantener.SetText("30");
  Play();
  EXPECT_EQ(Run(), (std::vector<Change>{{7000, "A"}, {11000, "B"}, {16000, kIdleBanner}}));
}

TEST_F(SchedulerTest, SpeedShortensEveryGapButNotTheHideTimes) {
  Open("{100}{150}A\r\n{200}{250}B\r\n{300}{350}C\r\n");
  panel.Accel1.SetPosition(5);
  Play();
  EXPECT_EQ(Run(), (std::vector<Change>{{7000, "A"},
                                        {10000, "-"},
                                        {10500, "B"},
                                        {13500, "-"},
                                        {14000, "C"},
                                        {17000, kIdleBanner}}));
}

TEST_F(SchedulerTest, PlayingFromALaterCueShowsItAtOnceWithoutTheDelay) {
  Open("{100}{150}A\r\n{200}{250}B\r\n{300}{350}C\r\n{400}{450}D\r\n");
  play.NextCue = 3;
  Play();
  backend.AdvanceBy(1);
  EXPECT_EQ(OverlayText(), "D");
  EXPECT_EQ(panel.SubActualLbL.text(), "3");
}

TEST_F(SchedulerTest, NextCueAtTheLineCountShowsTheLastLineAgainThenEnds) {
  Open(kTwoCues);
  play.NextCue = 2;
  Play();
  backend.AdvanceBy(1);
  EXPECT_EQ(OverlayText(), "B");
  EXPECT_EQ(panel.SubActualLbL.text(), "2");
  EXPECT_EQ(panel.ProgressBar1.position(), 2);
  EXPECT_EQ(Run(), (std::vector<Change>{{3001, kIdleBanner}}));
}

TEST_F(SchedulerTest, ReadOutsFollowTheCueOnDisplay) {
  Open(kTwoCues);
  Play();
  backend.AdvanceBy(7000);
  EXPECT_EQ(panel.SubActualLbL.text(), "0");
  EXPECT_EQ(panel.SubtituloLbL.text(), "A");
  EXPECT_EQ(panel.ProgressBar1.position(), 0);
  EXPECT_EQ(play.NextCue, 1);
  backend.AdvanceBy(4000);
  EXPECT_EQ(panel.SubActualLbL.text(), "1");
  EXPECT_EQ(panel.ProgressBar1.position(), 1);
}

TEST_F(SchedulerTest, SettingsChangedWhilePlayingApplyFromTheNextCue) {
  Open("{100}{150}A\r\n{200}{250}B\r\n{300}{350}C\r\n");
  Play();
  backend.AdvanceBy(7000);  // A is up; B is already timed
  panel.FPS.SetText("50");
  EXPECT_EQ(Run(), (std::vector<Change>{
                       {10000, "-"}, {11000, "B"}, {13000, "C"}, {15000, kIdleBanner}}));
}

TEST_F(SchedulerTest, CueTextKeepsItsLineBreaksOnEveryDisplay) {
  Open("{25}{50}Tom & Jerry|second line\r\n");
  panel.Offset.SetText("0");
  Play();
  backend.AdvanceBy(1000);
  EXPECT_EQ(OverlayText(), "Tom & Jerry\rsecond line");
  EXPECT_EQ(overlay.Label1.text(), overlay.Label2.text());
  EXPECT_EQ(overlay.Label3.text(), overlay.Label2.text());
  EXPECT_EQ(panel.SubtituloLbL.text(), overlay.Label2.text());
}

// Gaps and hide times that work out to zero or less never hang playback.
TEST_F(SchedulerTest, ZeroOrNegativeIntervalsFireAtTheEarliestTick) {
  const struct {
    const char* script;
    const char* delay;
    const char* hold;
    std::vector<Change> expected;
  } cases[] = {
      // First cue at frame 0 with no delay.
      {"{0}{25}A\r\n", "0", "0", {{1, "A"}, {1001, kIdleBanner}}},
      // Next start equal to this start; then out of order.
      {"{25}{50}A\r\n{25}{50}B\r\n{0}{25}C\r\n", "0", "10",
       {{1000, "A"}, {1001, "B"}, {1002, "C"}, {3002, kIdleBanner}}},
      // End frame equal to the start with no hold; end before the start.
      {"{25}{25}A\r\n{50}{0}B\r\n", "0", "0",
       {{1000, "A"}, {1001, "-"}, {2000, "B"}, {2001, kIdleBanner}}},
  };
  for (const auto& c : cases) {
    panel.SpeedButton2.Click();
    backend.open_dialog_answers.push_back(WriteScript(c.script));
    panel.Button1.Click();
    panel.Offset.SetText(c.delay);
    panel.Mantener.SetText(c.hold);
    const int64_t start = Now();
    Play();
    std::vector<Change> relative;
    for (Change change : Run()) relative.push_back({change.at_ms - start, change.shown});
    EXPECT_EQ(relative, c.expected) << c.script;
  }
}

TEST_F(SchedulerTest, SpeedBeyondTheGapShowsTheNextCueAtOnce) {
  Open(kTwoCues);
  panel.Accel1.SetPosition(10);  // 1000 ms off a 4000 ms gap: still positive
  Play();
  EXPECT_EQ(Run().at(1), (Change{10000, "B"}));
  panel.SpeedButton2.Click();
  Open("{100}{150}A\r\n{105}{150}B\r\n");
  panel.Accel1.SetPosition(10);
  const int64_t start = Now();
  Play();
  const auto changes = Run();
  ASSERT_GE(changes.size(), 2u);
  EXPECT_EQ(changes[1], (Change{start + 7001, "B"}));
}

// A bad line is reported once, with its own message, and the cues after it
// keep their place in the film.
TEST_F(SchedulerTest, BadLineAheadIsReportedOnceAndSkipped) {
  Open("{100}{150}A\r\n\r\n{x}{1}bad\r\n{300}{350}C\r\n");
  Play();
  EXPECT_EQ(Run(), (std::vector<Change>{
                       {7000, "A"}, {10000, "-"}, {15000, "C"}, {18000, kIdleBanner}}));
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(backend.message_boxes[0].text, "'' is not a valid integer value.");
  EXPECT_EQ(backend.message_boxes[0].caption, "Telvora");
}

TEST_F(SchedulerTest, BadLineReachedBySeekingIsReportedOnceAndTheNextShowsAtOnce) {
  Open("{100}{150}A\r\n{oops}{1}B\r\n{300}{350}C\r\n{400}{450}D\r\n");
  play.NextCue = 1;
  Play();
  // The bad line leaves the display blank for a moment, then C shows.
  EXPECT_EQ(Run(), (std::vector<Change>{
                       {1, ""}, {2, "C"}, {3002, "-"}, {4002, "D"}, {7002, kIdleBanner}}));
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(backend.message_boxes[0].text, "'oops' is not a valid integer value.");
}

TEST_F(SchedulerTest, BadLinesAtTheEndStillLetPlaybackEndByItself) {
  Open("{100}{150}A\r\n{200}{x}B\r\n\r\n");
  Play();
  EXPECT_EQ(Run(), (std::vector<Change>{{7000, "A"}, {10000, kIdleBanner}}));
  EXPECT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(Flags(), "1110000");
}

TEST_F(SchedulerTest, ReportOpenWhileCuesGoOnDoesNotPileUp) {
  Open("{100}{150}A\r\n\r\n{200}{250}B\r\n{300}{350}C\r\n");
  std::vector<std::string> seen_during_report;
  backend.while_message_box = [&](const ui::MessageBoxRequest&) {
    backend.AdvanceBy(9000);  // the user reads the message for a while
    seen_during_report.push_back(OverlayText());
  };
  Play();
  Run();
  EXPECT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(seen_during_report, std::vector<std::string>{"C"});
}

TEST_F(SchedulerTest, EmptyScriptFailsAtPlayAndLeavesTheCueTimerOff) {
  Open("");
  app.Dispatch([&] { Play(); });
  EXPECT_FALSE(panel.Timer1.enabled());
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(backend.message_boxes[0].text, "'' is not a valid integer value.");
  EXPECT_EQ(Flags(), "0111111");
}

TEST_F(SchedulerTest, PauseAfterARunEndedByItselfDoesNotStopTheNextRun) {
  Open(kTwoCues);
  Play();
  Run();  // ends by itself: the hide timer had marked the last cue
  Play();
  backend.AdvanceBy(3000);  // during the delay, no cue up
  panel.SpeedButton3.Click();  // Pause: the hide timer is enabled by the inversion
  backend.AdvanceBy(5000);
  EXPECT_EQ(Flags(), "0101000");  // still paused, not stopped
  panel.SpeedButton3.Click();
  EXPECT_EQ(Flags(), "0011111");
}

}  // namespace
}  // namespace telvora::testing
