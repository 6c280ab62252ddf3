// When cues show and hide, on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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
      if (play.flags().open) break;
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
  play.SetHoldText("30");
  Play();
  EXPECT_EQ(Run(), (std::vector<Change>{{7000, "A"}, {11000, "B"}, {16000, kIdleBanner}}));
}

TEST_F(SchedulerTest, SpeedShortensEveryGapButNotTheHideTimes) {
  Open("{100}{150}A\r\n{200}{250}B\r\n{300}{350}C\r\n");
  play.SetSpeed(5);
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
  SeekToLine(3);
  Play();
  backend.AdvanceBy(1);
  EXPECT_EQ(OverlayText(), "D");
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubActualLbL").text(), "3");
}

TEST_F(SchedulerTest, NextCueAtTheLineCountShowsTheLastLineAgainThenEnds) {
  Open(kTwoCues);
  SeekToLine(2);
  Play();
  backend.AdvanceBy(1);
  EXPECT_EQ(OverlayText(), "B");
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubActualLbL").text(), "2");
  EXPECT_EQ(ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").position(), 2);
  EXPECT_EQ(Run(), (std::vector<Change>{{3001, kIdleBanner}}));
}

TEST_F(SchedulerTest, ReadOutsFollowTheCueOnDisplay) {
  Open(kTwoCues);
  Play();
  backend.AdvanceBy(7000);
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubActualLbL").text(), "0");
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubtituloLbL").text(), "A");
  EXPECT_EQ(ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").position(), 0);
  EXPECT_EQ(play.next_cue(), 1);
  backend.AdvanceBy(4000);
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubActualLbL").text(), "1");
  EXPECT_EQ(ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").position(), 1);
}

TEST_F(SchedulerTest, SettingsChangedWhilePlayingApplyFromTheNextCue) {
  Open("{100}{150}A\r\n{200}{250}B\r\n{300}{350}C\r\n");
  Play();
  backend.AdvanceBy(7000);  // A is up; B is already timed
  play.SetFrameRateText("50");
  EXPECT_EQ(Run(), (std::vector<Change>{
                       {10000, "-"}, {11000, "B"}, {13000, "C"}, {15000, kIdleBanner}}));
}

TEST_F(SchedulerTest, CueTextKeepsItsLineBreaksOnEveryDisplay) {
  Open("{25}{50}Tom & Jerry|second line\r\n");
  play.SetDelayText("0");
  Play();
  backend.AdvanceBy(1000);
  EXPECT_EQ(OverlayText(), "Tom & Jerry\rsecond line");
  EXPECT_EQ(overlay.Label1.text(), overlay.Label2.text());
  EXPECT_EQ(overlay.Label3.text(), overlay.Label2.text());
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubtituloLbL").text(), overlay.Label2.text());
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
    play.Stop();
    backend.open_dialog_answers.push_back(WriteScript(c.script));
    panel.Button1Click();
    play.SetDelayText(c.delay);
    play.SetHoldText(c.hold);
    const int64_t start = Now();
    Play();
    std::vector<Change> relative;
    for (Change change : Run()) relative.push_back({change.at_ms - start, change.shown});
    EXPECT_EQ(relative, c.expected) << c.script;
  }
}

TEST_F(SchedulerTest, SpeedBeyondTheGapShowsTheNextCueAtOnce) {
  Open(kTwoCues);
  play.SetSpeed(10);  // 1000 ms off a 4000 ms gap: still positive
  Play();
  EXPECT_EQ(Run().at(1), (Change{10000, "B"}));
  play.Stop();
  Open("{100}{150}A\r\n{105}{150}B\r\n");
  play.SetSpeed(10);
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
  SeekToLine(1);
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

// Lines before the first one that can be played are skipped like any
// others: the first good line is timed from Play as line 1 would be.
TEST_F(SchedulerTest, FirstCueIsTimedFromTheFirstLineThatCanBePlayed) {
  const struct {
    const char* script;
    const char* report;
    std::vector<Change> expected;
  } cases[] = {
      {"\r\n{100}{150}A\r\n{200}{250}B\r\n", "'' is not a valid integer value.",
       {{7000, "A"}, {10000, "-"}, {11000, "B"}, {14000, kIdleBanner}}},
      // A first cue whose wait does not fit a timer.
      {"{2147483647}{2147483647}A\r\n{50}{75}B\r\n",
       "'85899348880' is not a valid integer value.", {{5000, "B"}, {7000, kIdleBanner}}},
  };
  for (const auto& c : cases) {
    play.Stop();
    backend.message_boxes.clear();
    Open(c.script);
    const int64_t start = Now();
    app.Dispatch([&] { Play(); });
    EXPECT_EQ(Flags(), "0011111") << c.script;  // playing
    ASSERT_EQ(backend.message_boxes.size(), 1u) << c.script;
    EXPECT_EQ(backend.message_boxes[0].text, c.report);
    std::vector<Change> relative;
    for (Change change : Run()) relative.push_back({change.at_ms - start, change.shown});
    EXPECT_EQ(relative, c.expected) << c.script;
    EXPECT_EQ(backend.message_boxes.size(), 1u) << c.script;
  }
}

// A UTF-8 byte-order mark is read as the encoding, never as part of line 1.
TEST_F(SchedulerTest, ByteOrderMarkIsNotPartOfTheFirstLine) {
  Open("\xEF\xBB\xBF{100}{150}A\r\n{200}{250}B\r\n");
  const int64_t start = Now();
  app.Dispatch([&] { Play(); });
  std::vector<Change> relative;
  for (Change change : Run()) relative.push_back({change.at_ms - start, change.shown});
  EXPECT_EQ(relative, (std::vector<Change>{
                          {7000, "A"}, {10000, "-"}, {11000, "B"}, {14000, kIdleBanner}}));
  EXPECT_TRUE(backend.message_boxes.empty());
}

// With nothing that can be played, Play reports once and stops again: the
// flags never say "playing" while nothing is scheduled.
TEST_F(SchedulerTest, PlayWithNoLineThatCanBePlayedReportsOnceAndStops) {
  const struct {
    const char* script;
    const char* fps;
    const char* report;  // at Play; at Open (after the path) when refused there
    bool refused_at_open;
  } cases[] = {
      // No line the reader can use: refused at Open, so Play never meets it.
      {"", "25", " holds no subtitles: read as MicroDVD, 0 lines, no cue.", true},
      {"not a cue\r\n", "25",
       " holds no subtitles: read as MicroDVD, 1 line; line 1 is not a cue: \"not a cue\"", true},
      {"\r\n{x}{1}a\r\n{1}{2 }b\r\n", "25",
       " holds no subtitles: read as MicroDVD, 3 lines; line 2 is not a cue: \"{x}{1}a\"", true},
      {"{100}{150}A\r\n", "0", "Floating point division by zero.", false},
      {"{100}{150}A\r\n", "abc", "'abc' is not a valid floating point value.", false},
      {"{0}{2147483647}A\r\n", "25", "'85899345880' is not a valid integer value.", false},
  };
  for (const auto& c : cases) {
    play.Stop();
    if (c.refused_at_open) {
      backend.message_boxes.clear();
      const std::string path = WriteScript(c.script);
      backend.open_dialog_answers.push_back(path);
      app.Dispatch([&] { panel.Button1Click(); });
      ASSERT_EQ(backend.message_boxes.size(), 1u) << c.script;
      EXPECT_EQ(backend.message_boxes[0].text, path + c.report);
      EXPECT_EQ(Flags(), "1000000") << "nothing held, nothing to play";
      continue;
    }
    Open(c.script);
    app.Dispatch([&] { play.SetFrameRateText(c.fps); });  // its read-out fails on "abc"
    backend.message_boxes.clear();
    app.Dispatch([&] { Play(); });
    EXPECT_EQ(Flags(), "1110000") << c.script;
    EXPECT_FALSE(play.change_pending()) << c.script;
    EXPECT_FALSE(play.hide_pending()) << c.script;
    EXPECT_EQ(play.next_cue(), 0);
    EXPECT_EQ(OverlayText(), kIdleBanner);
    ASSERT_EQ(backend.message_boxes.size(), 1u) << c.script;
    EXPECT_EQ(backend.message_boxes[0].text, c.report);
    backend.AdvanceBy(60'000);
    EXPECT_EQ(backend.message_boxes.size(), 1u) << c.script;
  }
}

// A cue whose gap from the one before cannot be represented is skipped like
// any bad line; the cue timer never keeps an interval from an earlier cue.
TEST_F(SchedulerTest, GapThatDoesNotFitIsSkippedAndNothingShowsOnAStaleInterval) {
  const struct {
    const char* script;
    const char* report;
    std::vector<Change> expected;
  } cases[] = {
      {"{0}{25}a\n{2147483647}{2147483647}b\n", "'85899345880' is not a valid integer value.",
       {{3000, "a"}, {5000, kIdleBanner}}},
      {"{0}{25}a\n{25}{50}b\n{2147483647}{2147483647}c\n{100}{125}d\n",
       "'85899344880' is not a valid integer value.",
       {{3000, "a"}, {4000, "b"}, {6000, "-"}, {7000, "d"}, {9000, kIdleBanner}}},
  };
  for (const auto& c : cases) {
    play.Stop();
    backend.message_boxes.clear();
    Open(c.script);
    const int64_t start = Now();
    app.Dispatch([&] { Play(); });
    std::vector<Change> relative;
    for (Change change : Run()) relative.push_back({change.at_ms - start, change.shown});
    EXPECT_EQ(relative, c.expected) << c.script;
    ASSERT_EQ(backend.message_boxes.size(), 1u) << c.script;
    EXPECT_EQ(backend.message_boxes[0].text, c.report);
  }
}

// A long run of bad lines is skipped once, as the timeline is built past
// it, and the cue after it still keeps its time.
class LongRunTest : public SchedulerTest {
 protected:
  static constexpr int kBlankLines = 60'007;
  static std::string Blanks() { return std::string(kBlankLines, '\n'); }
};

TEST_F(LongRunTest, RunAfterACueIsSkippedWithoutMovingTheNextCue) {
  Open("{1}{25}a\n" + Blanks() + "{5000}{5025}b\n");
  app.Dispatch([&] { Play(); });
  backend.AdvanceBy(3040);
  EXPECT_EQ(OverlayText(), "a");
  EXPECT_EQ(backend.message_boxes.size(), 1u);  // reported as soon as met
  EXPECT_EQ(Run(300'000), (std::vector<Change>{
                              {5000, "-"}, {3040 + 199960, "b"}, {3040 + 199960 + 2000, kIdleBanner}}));
  EXPECT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(backend.message_boxes[0].text, "'' is not a valid integer value.");
}

TEST_F(LongRunTest, StopAfterTheSkipEndsTheRunAtOnce) {
  Open("{1}{25}a\n" + Blanks() + "{5000}{5025}b\n");
  app.Dispatch([&] { Play(); });
  backend.AdvanceBy(3041);
  play.Stop();
  EXPECT_EQ(Flags(), "1110000");
  EXPECT_FALSE(play.change_pending());
  backend.AdvanceBy(300'000);
  EXPECT_EQ(OverlayText(), kIdleBanner);
  EXPECT_EQ(play.next_cue(), 0);
}

TEST_F(LongRunTest, RunBeforeTheFirstCueDoesNotHoldUpPlayOrItsTime) {
  Open(Blanks() + "{100}{150}A\n");
  app.Dispatch([&] { Play(); });
  EXPECT_EQ(Flags(), "0011111");
  EXPECT_TRUE(play.change_pending());
  EXPECT_EQ(Run(), (std::vector<Change>{{7000, "A"}, {10000, kIdleBanner}}));
  EXPECT_EQ(backend.message_boxes.size(), 1u);
}

TEST_F(LongRunTest, ScriptOfOnlyBadLinesStopsAtPlay) {
  // A line the reader takes but that cannot be timed, so Open keeps it.
  Open("{0}{2147483647}A\n" + Blanks());
  app.Dispatch([&] { Play(); });
  EXPECT_EQ(Flags(), "1110000");
  EXPECT_FALSE(play.change_pending());
  EXPECT_EQ(backend.message_boxes.size(), 1u);
}

// The line that shows next is the cue after the run: Sync steps back onto
// the run's last line, which is skipped (and reported) on the way to it.
TEST_F(LongRunTest, StepBackOntoTheRunShowsTheCueAfterIt) {
  Open("{1}{25}a\n{2}{25}b\n" + Blanks() + "{5000}{5025}c\n");
  app.Dispatch([&] { Play(); });
  backend.AdvanceBy(3080);
  EXPECT_EQ(OverlayText(), "b");
  EXPECT_EQ(play.next_cue(), 2 + kBlankLines);
  app.Dispatch([&] { play.Sync(); });
  backend.AdvanceBy(2);
  EXPECT_EQ(OverlayText(), "c");
  EXPECT_EQ(backend.message_boxes.size(), 2u);
}

// A cue is painted on the overlay once, as it shows: not once per label,
// and not again when it is hidden or the run ends.
TEST_F(SchedulerTest, OverlayPaintsEachCueOnceAsItShows) {
  const struct {
    const char* what;
    const char* hold;
  } cases[] = {
      {"hidden between cues", "10"},
      {"each cue cut by the next", "30"},
  };
  for (const auto& c : cases) {
    play.Stop();
    Open("{100}{150}A\r\n{200}{250}B\r\n{300}{350}C|two\r\n");
    play.SetHoldText(c.hold);
    const auto repaints = [&] { return backend.PeerOf(overlay).immediate_repaints; };
    std::vector<std::pair<std::string, int>> painted;  // what showed, with its paints
    int last = repaints();
    Play();
    while (backend.AdvanceToNextTick(60'000)) {
      if (repaints() != last) painted.emplace_back(OverlayText(), repaints() - last);
      last = repaints();
      if (play.flags().open) break;
    }
    EXPECT_EQ(painted, (std::vector<std::pair<std::string, int>>{
                           {"A", 1}, {"B", 1}, {"C\rtwo", 1}}))
        << c.what;
    EXPECT_EQ(OverlayText(), kIdleBanner) << c.what;
  }
}

TEST_F(SchedulerTest, PauseAfterARunEndedByItselfDoesNotStopTheNextRun) {
  Open(kTwoCues);
  Play();
  Run();  // ends by itself: the hide timer had marked the last cue
  Play();
  backend.AdvanceBy(3000);  // during the delay, no cue up
  play.Pause();  // Pause: the hide timer is enabled by the inversion
  backend.AdvanceBy(5000);
  EXPECT_EQ(Flags(), "0101000");  // still paused, not stopped
  play.Pause();
  EXPECT_EQ(Flags(), "0011111");
}

}  // namespace
}  // namespace telvora::testing
