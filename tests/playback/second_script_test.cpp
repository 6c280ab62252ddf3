// The second script on the first's clock: each script's cue shows while due,
// at its own times and with its own offset, on the virtual clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "playback/own_clock.h"
#include "playback/playback.h"
#include "playback/virtual_host.h"
#include "recording_view.h"

namespace telvora::testing {
namespace {

// What is on screen now: each channel's text, empty when nothing shows.
class ScreenState : public CueDisplay {
 public:
  // An empty string stands for nothing on display, so blanking, hiding and the idle banner look
  // the same to these tests.
  std::string first;
  std::string second;
  void ShowCue(const std::string& text) override { first = text; }
  void BlankCue() override { first.clear(); }
  void HideCue() override { first.clear(); }
  void ShowIdleBanner() override { first.clear(); }
  // Changes no text, so there is nothing to record.
  void RevealCueDisplay() override {}
  void ShowSecondCue(const std::string& text) override { second = text; }
  void HideSecondCue() override { second.clear(); }
};

// Builds a SubRip script from start, end and text, the times in milliseconds. Cues are numbered
// from 1 and closed by a blank line. An empty list gives an empty text.
std::string Srt(const std::vector<std::tuple<int, int, std::string>>& cues) {
  std::string text;
  int number = 1;
  for (const auto& [start, end, line] : cues) {
    const auto stamp = [](int ms) {
      char out[32];
      // The hour is fixed at 00, so times must stay below one hour. 5500 ms becomes
      // "00:00:05,500".
      std::snprintf(out, sizeof out, "00:%02d:%02d,%03d", ms / 60000, ms / 1000 % 60, ms % 1000);
      return std::string(out);
    };
    text += std::to_string(number++) + "\n" + stamp(start) + " --> " + stamp(end) + "\n" + line +
            "\n\n";
  }
  return text;
}

class SecondScriptTest : public ::testing::Test {
 protected:
  // Declared first because `model` and `player` are built from it. Members are destroyed in
  // reverse order, so the host and both displays outlive the model that uses them.
  VirtualHost host;
  ScreenState screen;
  RecordingView view;
  Playback model{host};
  // A followed player's clock: film ms, running from host time 0.
  OwnClock player{host};

  SecondScriptTest() {
    model.AddCueDisplay(screen);
    model.AddCueDisplay(view);
    // With no hold a cue leaves at its own end time, so the sample times can be read straight from
    // the scripts.
    model.SetHoldText("0");
  }
  ~SecondScriptTest() override {
    // Runs even when an ASSERT ends a test early. A path listed twice does no harm, since removing
    // a file that is already gone just returns false.
    for (const std::string& file : files_) std::filesystem::remove(file);
  }

  std::string Write(const std::string& name, const std::string& content) {
    // The fixture's address keeps tests running side by side apart. Writing the same name twice in
    // one test replaces the earlier file.
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("telvora_second_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + name))
            .string();
    std::ofstream(path, std::ios::binary) << content;
    files_.push_back(path);
    return path;
  }
  // Called while the host is still at 0, this makes film time equal to host time. Scripts opened
  // afterwards join a clock that is already running, so those tests need no Play.
  void FollowFromZero() {
    player.SetPosition(0);
    player.Start();
    model.Follow(player);
  }

 private:
  std::vector<std::string> files_;
};

struct Sample {
  int64_t at_ms;
  const char* first;
  const char* second;
};

TEST_F(SecondScriptTest, EachScriptShowsItsCueWhileDueOnTheSameClock) {
  // Samples must be in rising time order, since the host is advanced by the difference. With an
  // offset of 1000 the cue at 3000 to 4000 shows from 2000 to 3000; with -1500 the cue at 2000 to
  // 3000 shows from 3500 to 4500, which is why 3700 finds it and 4600 does not.
  const struct {
    const char* name;
    std::string first;
    std::string second;
    int64_t second_offset_ms;
    std::vector<Sample> samples;
  } cases[] = {
      {"overlapping cues, not paired",
       Srt({{1000, 3000, "A1"}, {4000, 6000, "A2"}}),
       Srt({{2000, 5000, "B1"}, {5500, 7000, "B2"}}),
       0,
       {{500, "", ""},
        {1500, "A1", ""},
        {2500, "A1", "B1"},
        {3500, "", "B1"},
        {4500, "A2", "B1"},
        {5200, "A2", ""},
        {5700, "A2", "B2"},
        {6500, "", "B2"},
        {7500, "", ""}}},
      {"the second ends first, the first plays on",
       Srt({{1000, 2000, "A1"}, {8000, 9000, "A2"}}),
       Srt({{1000, 2000, "B1"}}),
       0,
       {{1500, "A1", "B1"}, {5000, "", ""}, {8500, "A2", ""}}},
      {"the first ends first, the second plays on",
       Srt({{1000, 2000, "A1"}}),
       Srt({{1000, 2000, "B1"}, {8000, 9000, "B2"}}),
       0,
       {{1500, "A1", "B1"}, {8500, "", "B2"}, {9500, "", ""}}},
      {"the second's offset moves only its cues (sooner)",
       Srt({{2000, 3000, "A1"}}),
       Srt({{3000, 4000, "B1"}}),
       1000,
       {{1500, "", ""}, {2500, "A1", "B1"}, {3500, "", ""}}},
      {"the second's offset moves only its cues (later)",
       Srt({{2000, 3000, "A1"}}),
       Srt({{2000, 3000, "B1"}}),
       -1500,
       {{2500, "A1", ""}, {3700, "", "B1"}, {4600, "", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A host, clock and model of its own for each case, so that film time starts from 0 again; the
    // fixture's own are left unused here.
    VirtualHost case_host;
    ScreenState state;
    Playback playback{case_host};
    OwnClock clock{case_host};
    playback.AddCueDisplay(state);
    playback.SetHoldText("0");
    playback.Open(Write("first.srt", c.first));
    playback.OpenSecond(Write("second.srt", c.second));
    // The delay arrows move the active script, so the second has to be chosen before they are
    // pressed.
    playback.SetActiveScript(Playback::Active::kSecond);
    // Down shows sooner (+100 ms of offset), up later.
    for (int64_t done = 0; done < c.second_offset_ms; done += Playback::kOffsetStepMs) {
      playback.DelayDown();
    }
    for (int64_t done = 0; done > c.second_offset_ms; done -= Playback::kOffsetStepMs) {
      playback.DelayUp();
    }
    EXPECT_EQ(playback.second().offset_ms(), c.second_offset_ms);
    playback.SetActiveScript(Playback::Active::kFirst);
    clock.Start();
    playback.Follow(clock);
    for (const Sample& s : c.samples) {
      // Sample times count from host time 0, while AdvanceBy takes a step.
      case_host.AdvanceBy(s.at_ms - case_host.NowMs());
      EXPECT_EQ(state.first, s.first) << "at " << s.at_ms;
      EXPECT_EQ(state.second, s.second) << "at " << s.at_ms;
    }
  }
}

TEST_F(SecondScriptTest, OnOurOwnClockTheSecondPlaysFromPlayAndStopsWithTheRun) {
  // No idle wait after Play: the times below are the scripts' own.
  model.SetDelayText("0");
  model.Open(Write("first.srt", Srt({{1000, 20000, "A1"}})));
  model.OpenSecond(Write("second.srt", Srt({{500, 1500, "B1"}, {3000, 4000, "B2"}})));
  // Host time passes before Play, so the checks below also show that the second counts from Play
  // and not from host time 0.
  host.AdvanceBy(1000);
  EXPECT_EQ(screen.second, "") << "nothing plays before Play";
  model.Play();
  host.AdvanceBy(700);
  EXPECT_EQ(screen.second, "B1");
  model.Pause();
  // Long past the end of B1 at 1500; it stays up because the second's clock stands still.
  host.AdvanceBy(5000);
  EXPECT_EQ(screen.second, "B1") << "held by Pause";
  model.Pause();
  // The second Pause resumed at 700, so this reaches 3100, inside B2. Had the 5000 ms of pause
  // counted, it would be at 8100 with nothing due.
  host.AdvanceBy(2400);
  EXPECT_EQ(screen.second, "B2");
  model.Stop();
  EXPECT_EQ(screen.second, "");
  EXPECT_TRUE(model.second().open()) << "Stop keeps the second";
  model.Play();
  // 600 ms from the new Play is inside B1 again; going on from 3100 would show B2.
  host.AdvanceBy(600);
  EXPECT_EQ(screen.second, "B1") << "a new Play starts it again from its start";
}

// On our own clock both scripts wait the idle delay after Play, so that
// cues written at the same time show at the same time.
TEST_F(SecondScriptTest, OnOurOwnClockBothScriptsWaitTheIdleDelay) {
  // 30 tenths of a second put 3000 ms ahead of both scripts: the cues at 1000 show from 4000,
  // those at 8000 from 11000, and the last ones end at 12000. Play is pressed at host time 0, so
  // the sample times are also times since Play.
  model.SetDelayText("30");
  model.Open(Write("first.srt", Srt({{1000, 5000, "A1"}, {8000, 9000, "A2"}})));
  model.OpenSecond(Write("second.srt", Srt({{1000, 5000, "B1"}, {8000, 9000, "B2"}})));
  model.Play();
  for (const Sample& s : std::vector<Sample>{
           {1500, "", ""}, {4100, "A1", "B1"}, {11100, "A2", "B2"}, {12500, "", ""}}) {
    host.AdvanceBy(s.at_ms - host.NowMs());
    EXPECT_EQ(screen.first, s.first) << s.at_ms;
    EXPECT_EQ(screen.second, s.second) << s.at_ms;
  }
}

TEST_F(SecondScriptTest, OpeningOrStoppingTheFirstKeepsTheSecondUntilItIsClosed) {
  FollowFromZero();
  model.Open(Write("first.srt", Srt({{1000, 2000, "A1"}})));
  model.OpenSecond(Write("second.srt", Srt({{1000, 9000, "B1"}})));
  host.AdvanceBy(1500);
  EXPECT_EQ(screen.first, "A1");
  EXPECT_EQ(screen.second, "B1");
  // Opened at film time 1500 while following: the new script joins where the clock stands, so C1
  // is due at once and not a second later.
  model.Open(Write("other.srt", Srt({{1000, 3000, "C1"}})));
  host.AdvanceBy(100);
  EXPECT_EQ(screen.first, "C1");
  EXPECT_EQ(screen.second, "B1") << "a new first script keeps the second";
  model.StopFollowing();
  EXPECT_TRUE(model.second().open());
  // No host time has passed since the stop, so the player is still at 1600, inside B1. The cue is
  // expected back from Follow itself, without another tick.
  model.Follow(player);
  EXPECT_EQ(screen.second, "B1");
  model.CloseSecond();
  EXPECT_EQ(screen.second, "");
  EXPECT_FALSE(model.second().open());
  EXPECT_EQ(screen.first, "C1");
}

TEST_F(SecondScriptTest, ASecondThatCannotBeUsedIsReportedAndTheFirstPlaysOn) {
  // The report is matched by a fragment, since the full message may also carry a path that differs
  // between runs.
  const struct {
    const char* name;
    std::string path;
    const char* report_holds;
  } cases[] = {
      {"empty", Write("empty.srt", ""), "holds no subtitles"},
      {"no script at all", Write("notes.srt", "shopping list\nmilk\n"), "holds no subtitles"},
      {"missing", "/nonexistent/telvora/second.srt", "Cannot open file"},
  };
  FollowFromZero();
  model.Open(Write("first.srt", Srt({{1000, 5000, "A1"}})));
  host.AdvanceBy(1200);
  const std::string held = Write("held.srt", Srt({{1000, 5000, "B1"}}));
  // Runs the failures with no second script open and then with one held, because a failed opening
  // must leave either state as it found it.
  for (const bool with_one_held : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (with_one_held ? ", one held" : ""));
      // Clears what the previous round left, so that the `false` rounds really start with no
      // second script.
      model.CloseSecond();
      if (with_one_held) model.OpenSecond(held);
      try {
        model.OpenSecond(c.path);
        ADD_FAILURE() << "opened";
      } catch (const base::Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find(c.report_holds), std::string::npos)
            << failure.what();
      }
      // Lets a due tick run before the checks. Six rounds move the film from 1200 to 1206, still
      // inside both cues.
      host.AdvanceBy(1);
      EXPECT_EQ(model.second().open(), with_one_held);
      if (with_one_held) {
        EXPECT_EQ(model.second().path(), held);
      }
      EXPECT_EQ(screen.first, "A1");
    }
  }
  EXPECT_EQ(screen.first, "A1");
  // The last round had a script held, so its cue is still up after three failed openings.
  EXPECT_EQ(screen.second, "B1");
}

TEST_F(SecondScriptTest, ItsOpeningAndClosingAreToldAndAFailedOpeningIsNot) {
  std::vector<std::string> told;
  // Reads the path at the moment of the call, so the list also shows that the change is already in
  // place when it is told.
  model.OnSecondScriptChanged = [&] { told.push_back(model.second().path()); };
  model.Open(Write("first.srt", Srt({{1000, 5000, "A1"}})));
  const std::string second = Write("second.srt", Srt({{1000, 5000, "B1"}}));
  const std::string other = Write("other.srt", Srt({{2000, 5000, "C1"}}));
  model.OpenSecond(second);
  model.OpenSecond(other);  // replaced
  EXPECT_THROW(model.OpenSecond(Write("empty.srt", "")), base::Failure);
  model.CloseSecond();
  // Replacing a script is told once, with the new path, and not as a closing followed by an
  // opening. Closing is told with an empty path.
  EXPECT_EQ(told, (std::vector<std::string>{second, other, ""}));
}

TEST_F(SecondScriptTest, SyncAndTheDelayArrowsAdjustTheActiveScript) {
  FollowFromZero();
  model.Open(Write("first.srt", Srt({{1000, 9000, "A1"}})));
  model.OpenSecond(Write("second.srt", Srt({{1000, 9000, "B1"}})));
  host.AdvanceBy(2000);

  model.SetActiveScript(Playback::Active::kSecond);
  // Up means later, which lowers the offset by 100 ms a press. The first script's adjustment has
  // to stay at 0 meanwhile.
  model.DelayUp();
  model.DelayUp();
  EXPECT_EQ(model.second().offset_ms(), -200);
  EXPECT_EQ(model.sync_adjustment().offset_ms, 0);
  model.DelayDown();
  EXPECT_EQ(model.second().offset_ms(), -100);
  // Sync: the second's cue on display starts again from now (2000 - 100 on
  // its axis at 1000 means an offset of -1000).
  model.Sync();
  EXPECT_EQ(model.second().offset_ms(), -1000);
  EXPECT_EQ(model.sync_adjustment().offset_ms, 0);

  model.SetActiveScript(Playback::Active::kFirst);
  // From here the arrows move the first script, and the second keeps the -1000 that Sync gave it.
  model.DelayUp();
  EXPECT_EQ(model.sync_adjustment().offset_ms, -100);
  EXPECT_EQ(model.second().offset_ms(), -1000);

  // With no second open, the first is the active one whatever was chosen.
  model.SetActiveScript(Playback::Active::kSecond);
  model.CloseSecond();
  EXPECT_EQ(model.active_script(), Playback::Active::kFirst);
  // Goes on from the first's own -100 to -200, which shows that the press reached the first
  // although the second was chosen last.
  model.DelayUp();
  EXPECT_EQ(model.sync_adjustment().offset_ms, -200);
}

}  // namespace
}  // namespace telvora::testing

namespace telvora::testing {
namespace {

// Each channel's text and, for a styled cue, the styled text and its runs.
class StylingState : public ScreenState {
 public:
  // The styled fields keep the last styled cue: hiding clears the plain text in the base class but
  // not these, so check them while the cue is up.
  std::string first_styled;
  std::string second_styled;
  script::StyleRuns first_runs;
  script::StyleRuns second_runs;
  void ShowStyledCue(const std::string& text, const CueStyling& styling) override {
    // Passes the plain text on to the base, so `first` is filled for styled and plain cues alike.
    ShowCue(text);
    first_styled = styling.text;
    first_runs = styling.runs;
  }
  void ShowStyledSecondCue(const std::string& text, const CueStyling& styling) override {
    ShowSecondCue(text);
    second_styled = styling.text;
    second_runs = styling.runs;
  }
};

TEST_F(SecondScriptTest, BothScriptsHandTheirOwnStylingToTheDisplay) {
  VirtualHost case_host;
  StylingState state;
  Playback playback{case_host};
  OwnClock clock{case_host};
  playback.AddCueDisplay(state);
  playback.SetHoldText("0");
  // MicroDVD at 25 fps: frame 25 is 1 s. Its text keeps the codes; the
  // styling has them out.
  playback.Open(Write("first.sub", "{25}{75}{y:i}Lean|plain\r\n"));
  playback.OpenSecond(
      Write("second.srt", Srt({{1000, 3000, "<b>Bold</b> <font color=red>red</font>"}})));
  clock.Start();
  playback.Follow(clock);
  case_host.AdvanceBy(1500);
  EXPECT_EQ(state.first, "{y:i}Lean\rplain");
  EXPECT_EQ(state.first_styled, "Lean\rplain");
  // Stops the test on a wrong count, since the lines below index into the runs. The run covers
  // characters 0 to 3, "Lean", with `end` one past the last; the line after the break is left
  // plain.
  ASSERT_EQ(state.first_runs.size(), 1u);
  EXPECT_EQ(state.first_runs[0].begin, 0u);
  EXPECT_EQ(state.first_runs[0].end, 4u);
  EXPECT_TRUE(state.first_runs[0].italic);
  EXPECT_EQ(state.second, "Bold red");
  EXPECT_EQ(state.second_styled, "Bold red");
  // One run for the bold word and one for the red one; the space between them has no style and no
  // run. The colour holds red in its highest byte.
  ASSERT_EQ(state.second_runs.size(), 2u);
  EXPECT_TRUE(state.second_runs[0].bold);
  EXPECT_EQ(state.second_runs[1].rgb, 0xFF0000u);
}

}  // namespace
}  // namespace telvora::testing
