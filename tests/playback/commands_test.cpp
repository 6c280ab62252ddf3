// The transport commands, their enabled flags, Open's dialog and the seek bar.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "playback_fixture.h"

namespace telvora::testing {
namespace {

constexpr const char* kFourCues =
    "{100}{150}A\r\n{200}{250}B\r\n{300}{350}C\r\n{400}{450}D\r\n";

using CommandsTest = PlaybackFixture;

TEST_F(CommandsTest, FlagsMoveThroughTheirCombinations) {
  // Flags are Open, Play, Stop, Pause, Next, Previous, Sync.
  EXPECT_EQ(Flags(), "1000000");
  const struct {
    const char* step;
    std::function<void()> act;
    const char* flags;
    bool cue_timer;
  } rows[] = {
      {"Open", [&] { Open(kFourCues); }, "1110000", false},
      {"Play", [&] { Play(); }, "0011111", true},
      {"Pause while playing", [&] { play.Pause(); }, "0101000", false},
      {"Pause again", [&] { play.Pause(); }, "0011111", true},
      {"Pause", [&] { play.Pause(); }, "0101000", false},
      {"Play while paused", [&] { Play(); }, "0001111", true},
      {"Pause after that", [&] { play.Pause(); }, "0111000", false},
      {"Stop", [&] { play.Stop(); }, "1110000", false},
  };
  for (const auto& row : rows) {
    row.act();
    EXPECT_EQ(Flags(), row.flags) << row.step;
    EXPECT_EQ(play.change_pending(), row.cue_timer) << row.step;
  }
}

TEST_F(CommandsTest, OpenLoadsTheScriptAndFillsTheReadOuts) {
  const std::string path = Open(kFourCues);
  EXPECT_EQ(play.script().Count(), 4);
  EXPECT_EQ(play.script_path(), path);
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "archivo").text(),
            path.substr(path.find_last_of("\\/") + 1));
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubTotales").text(), "4");
  EXPECT_EQ(ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").max(), 4);
  EXPECT_TRUE(ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").enabled());
  ASSERT_EQ(backend.open_dialog_requests.size(), 1u);
  EXPECT_EQ(backend.open_dialog_requests[0].filter,
            "Subtitles (*.sub;*.srt;*.vtt;*.ass;*.ssa)|*.sub;*.srt;*.vtt;*.ass;*.ssa|All files (*.*)|*.*");
}

TEST_F(CommandsTest, CancelledOpenKeepsTheScriptInMemoryAsItIs) {
  const std::string path = Open(kFourCues);
  // Neither an edit nor the file's removal reaches the held script: only an
  // Open that loads replaces it.
  std::ofstream(path, std::ios::binary) << "{1}{2}changed\r\n";
  panel.Button1Click();  // no answer queued: cancelled
  EXPECT_EQ(play.script().Count(), 4);
  EXPECT_EQ(play.script().ShownText(3), "D");
  std::filesystem::remove(path);
  panel.Button1Click();
  EXPECT_EQ(play.script().Count(), 4);
  EXPECT_EQ(play.script().ShownText(3), "D");
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubTotales").text(), "4");
  EXPECT_EQ(Flags(), "1110000");
}

TEST_F(CommandsTest, CancellingTheFirstDialogLeavesTheStoreEmpty) {
  panel.Button1Click();
  EXPECT_EQ(play.script().Count(), 0);
  EXPECT_EQ(Flags(), "1000000");
  EXPECT_FALSE(ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").enabled());
}

TEST_F(CommandsTest, FailedOpenThroughTheApplicationShowsOneReport) {
  backend.open_dialog_answers.push_back("/no/such/film.sub");
  app.Dispatch([&] { panel.Button1Click(); });
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(backend.message_boxes[0].text,
            "Cannot open file /no/such/film.sub. No such file or directory.");
  EXPECT_EQ(backend.message_boxes[0].icon, ui::MessageIcon::kError);
  EXPECT_EQ(Flags(), "1000000");
  EXPECT_EQ(play.script().Count(), 0);
}

// A file with no cue the reader can use is refused at Open with one report
// of what was found; a script with some good cues opens as ever.
TEST_F(CommandsTest, FileWithNoUsableCueIsReportedAtOpen) {
  const std::string long_line = "\x01" + std::string(99, 'y');
  const struct {
    const char* what;
    std::string content;
    std::string found;  // after "<path> holds no subtitles: "; "" when it opens
  } cases[] = {
      {"empty", "", "read as MicroDVD, 0 lines, no cue."},
      // A NUL ends the text: what is left of a picture is its first bytes.
      {"a JPEG picture", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01", 12),
       "read as MicroDVD, 1 line; line 1 is not a cue: \"\xC3\xBF\xC3\x98\xC3\xBF\xC3\xA0\""},
      {"blank lines first", "\r\n \r\nnot a cue\r\n{1}{x}\r\n",
       "read as MicroDVD, 4 lines; line 3 is not a cue: \"not a cue\""},
      {"a long line, cut, control characters shown",
       long_line + "\r\n", "read as MicroDVD, 1 line; line 1 is not a cue: \"?" +
                               std::string(59, 'y') + "\xE2\x80\xA6\""},
      {"a frame-rate line alone", "{1}{1}23.976\r\n", "read as MicroDVD, 1 line, no cue."},
      {"a WebVTT header alone", "WEBVTT\n\n", "read as WebVTT, 2 lines, no cue."},
      {"one good cue among bad lines", "{x}{1}bad\r\n\r\n{100}{150}good\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    backend.message_boxes.clear();
    const std::string held = Open(kFourCues);
    const std::string path = WriteScript(c.content);
    backend.open_dialog_answers.push_back(path);
    app.Dispatch([&] { panel.Button1Click(); });
    if (c.found.empty()) {
      EXPECT_TRUE(backend.message_boxes.empty());
      EXPECT_EQ(play.script_path(), path);
      continue;
    }
    ASSERT_EQ(backend.message_boxes.size(), 1u);
    EXPECT_EQ(backend.message_boxes[0].text, path + " holds no subtitles: " + c.found);
    // The script held before, and its read-outs, stay.
    EXPECT_EQ(play.script_path(), held);
    EXPECT_EQ(play.script().Count(), 4);
    EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubTotales").text(), "4");
    EXPECT_EQ(ControlNamed<ui::Label>(panel, "archivo").text(),
              held.substr(held.find_last_of("\\/") + 1));
    // Play plays that script; no report of an empty field is reachable.
    Play();
    for (int i = 0; i < 20 && !play.flags().open; ++i) backend.AdvanceToNextTick(60'000);
    EXPECT_EQ(backend.message_boxes.size(), 1u);
    EXPECT_EQ(OverlayText(), kIdleBanner);
  }
}

TEST_F(CommandsTest, NoUsableCueOnAFreshStartLeavesPlayDisabled) {
  backend.open_dialog_answers.push_back(WriteScript(""));
  app.Dispatch([&] { panel.Button1Click(); });
  EXPECT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(Flags(), "1000000");
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubTotales").text(), "0");
}

TEST_F(CommandsTest, StopPutsTheBannerBackAndRewinds) {
  Open(kFourCues);
  Play();
  backend.AdvanceBy(11000);
  play.Stop();
  EXPECT_EQ(OverlayText(), kIdleBanner);
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubtituloLbL").text(), kIdleBanner);
  EXPECT_TRUE(CueShown());
  EXPECT_EQ(play.next_cue(), 0);
  EXPECT_EQ(ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").position(), 0);
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubActualLbL").text(), "0");
  EXPECT_FALSE(play.change_pending());
  EXPECT_FALSE(play.hide_pending());
}

// The clock stands still while paused: after the resume the cue's hide and
// the next cue come when what was left of their waits has passed, in step
// with a player paused and resumed at the same moments.
TEST_F(CommandsTest, PauseHoldsBothWaitsWhereTheyStood) {
  Open(kFourCues);
  Play();
  backend.AdvanceBy(7000);  // A up, hides at 10000, B due at 11000
  backend.AdvanceBy(1000);
  play.Pause();
  backend.AdvanceBy(60'000);
  EXPECT_EQ(OverlayText(), "A");
  play.Pause();  // resume at 68000
  backend.AdvanceBy(1999);
  EXPECT_TRUE(CueShown());
  backend.AdvanceBy(1);  // the 2000 ms left of A's 3000
  EXPECT_FALSE(CueShown());
  backend.AdvanceBy(999);
  EXPECT_FALSE(CueShown());
  backend.AdvanceBy(1);  // the 3000 ms left of the 4000 to B
  EXPECT_EQ(OverlayText(), "B");
}

// Pause keeps the timers' states and gives them back: whatever state a seek
// drag or the end of the script left them in, nothing moves while paused
// and the run goes on after the resume.
TEST_F(CommandsTest, PauseHoldsTheRunWhateverTheTimersWereDoing) {
  const ui::Rect bar = ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").bounds();
  const ui::Point line3{bar.left + 200, bar.top + 2};  // 200 * 4 / 265 = 3.02
  const struct {
    const char* what;
    std::function<void()> before_pause;  // from A on display
    std::function<void()> while_paused;
    const char* shown_while_paused;
    const char* shown_after_resume;  // one tick after it
  } cases[] = {
      {"paused during a seek drag, released while paused",
       [&] {
         backend.Press(panel, {bar.left + 140, bar.top + 2});
         backend.Move(panel, line3);
       },
       [&] { backend.Release(panel, line3); }, "A", "D"},
      {"paused on the last cue, which then ends the run",
       [&] {
         SeekToLine(3);
         backend.AdvanceBy(1);  // D shows; the hide timer alone ends the run
       },
       [] {}, "D", "D"},
      {"a seek made while paused",
       [] {},
       [&] {
         backend.Press(panel, {bar.left + 140, bar.top + 2});
         backend.Move(panel, line3);
         backend.Release(panel, line3);
       },
       "A", "D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    play.Stop();
    Open(kFourCues);
    Play();
    backend.AdvanceBy(7000);
    ASSERT_EQ(OverlayText(), "A");
    c.before_pause();
    play.PressPause();
    EXPECT_EQ(Flags(), "0101000");
    c.while_paused();
    backend.AdvanceBy(60'000);
    EXPECT_EQ(OverlayText(), c.shown_while_paused) << "a cue moved while paused";
    EXPECT_FALSE(play.change_pending() || play.hide_pending());
    EXPECT_EQ(Flags(), "0101000");

    play.PressPause();
    EXPECT_EQ(Flags(), "0011111");
    backend.AdvanceBy(1);
    EXPECT_EQ(OverlayText(), c.shown_after_resume);
    // The run goes on to its end by itself.
    for (int i = 0; i < 20 && !play.flags().open; ++i) backend.AdvanceToNextTick(60'000);
    EXPECT_EQ(Flags(), "1110000") << "the run did not end by itself";
  }
}

TEST_F(CommandsTest, NextShowsTheNextCueAtOnceAndDoesNothingWhilePaused) {
  Open(kFourCues);
  Play();
  backend.AdvanceBy(7000);
  play.Next();
  backend.AdvanceBy(1);
  EXPECT_EQ(OverlayText(), "B");

  play.Pause();  // pause
  play.Next();
  backend.AdvanceBy(10'000);
  EXPECT_EQ(OverlayText(), "B");
  play.Pause();
  backend.AdvanceBy(1);
  EXPECT_EQ(OverlayText(), "C");
}

TEST_F(CommandsTest, PreviousAndSyncStepBackFromTheCueOnDisplay) {
  Open(kFourCues);
  Play();
  backend.AdvanceBy(7000);  // A up, the next cue 1
  play.Previous();  // Previous does nothing during the first cue
  EXPECT_EQ(play.next_cue(), 1);
  play.Sync();  // Sync shows it again
  backend.AdvanceBy(1);
  EXPECT_EQ(OverlayText(), "A");
  EXPECT_EQ(play.next_cue(), 1);
  backend.AdvanceBy(4000);  // the next cue is timed from the sync
  EXPECT_EQ(OverlayText(), "B");
  backend.AdvanceBy(4000);
  EXPECT_EQ(OverlayText(), "C");
  play.Previous();
  backend.AdvanceBy(1);
  EXPECT_EQ(OverlayText(), "B");
}

TEST_F(CommandsTest, PreviousAndSyncOnTheLastCuePlayOnToTheEnd) {
  Open(kFourCues);
  const struct {
    const char* step;
    std::function<void()> command;
    std::vector<Change> timeline;  // from the step on; "end" when stopped
  } steps[] = {
      // The last cue again, hidden after its own 3000 ms; the run ends.
      {"Sync", [&] { play.Sync(); }, {{1, "D"}, {3001, "end"}}},
      // The cue before it, then the last one 4000 ms later, then the end.
      {"Previous", [&] { play.Previous(); }, {{1, "C"}, {3001, "-"}, {4001, "D"}, {7001, "end"}}},
  };
  for (const auto& s : steps) {
    SeekToLine(3);
    Play();
    backend.AdvanceBy(1);
    ASSERT_EQ(OverlayText(), "D") << s.step;
    const int64_t from = Now();
    s.command();
    std::vector<Change> seen;
    while (backend.AdvanceToNextTick(60'000)) {
      std::string shown = CueShown() ? OverlayText() : "-";
      if (shown == kIdleBanner) shown = "end";
      if (seen.empty() || seen.back().shown != shown) seen.push_back({Now() - from, shown});
      if (shown == "end") break;
    }
    EXPECT_EQ(seen, s.timeline) << s.step;
    EXPECT_EQ(Flags(), "1110000") << s.step;
  }
}

TEST_F(CommandsTest, SeekDragDuringPlaybackShowsTheChosenLineOnRelease) {
  Open(kFourCues);
  Play();
  backend.AdvanceBy(7000);
  const ui::Point bar{ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").bounds().left,
                      ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").bounds().top};
  backend.Press(panel, {bar.x + 140, bar.y + 2});
  backend.Move(panel, {bar.x + 200, bar.y + 2});  // 200 * 4 / 265 = 3.02
  EXPECT_FALSE(play.change_pending());
  EXPECT_EQ(OverlayText(), "A");  // the cue on display stays while dragging
  backend.Release(panel, {bar.x + 200, bar.y + 2});
  backend.AdvanceBy(1);
  EXPECT_EQ(OverlayText(), "D");
}

TEST_F(CommandsTest, SeekToTheEndShowsTheLastLineAgainThenEnds) {
  Open(kFourCues);
  Play();
  backend.AdvanceBy(7000);
  play.BeginSeek();
  play.SeekTo(play.seek_max());
  EXPECT_EQ(play.next_cue(), 4);
  play.EndSeek();
  backend.AdvanceBy(1);
  EXPECT_EQ(OverlayText(), "D");
  EXPECT_EQ(play.next_cue(), 4);  // the line after it, not one further
  backend.AdvanceBy(3000);
  EXPECT_EQ(OverlayText(), kIdleBanner);
  EXPECT_EQ(Flags(), "1110000");
}

TEST_F(CommandsTest, ReleaseWhileStoppedOrPausedChangesNothing) {
  Open(kFourCues);
  SeekTo(100);
  EXPECT_FALSE(play.change_pending());
  // A later Open rewinds the next cue, and the read-outs with it: Play starts
  // from the first line of the new script.
  Open(kFourCues);
  EXPECT_EQ(play.next_cue(), 0);
  EXPECT_EQ(ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").position(), 0);
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "SubActualLbL").text(), "0");
}

// After any Open (loaded, failed or cancelled) the read-outs, the seek bar,
// the next cue and the flags describe the script held, and Play from there
// ends by itself.
class AfterOpenTest;

struct AfterOpenCase {
  const char* what;
  // Acts on a fresh panel; returns the path of the script held afterwards.
  std::function<std::string(AfterOpenTest&)> act;
  const char* held;    // as HeldState() prints it
  // The one failure report ("{refused}" for the path of the file refused),
  // or "".
  const char* report;
};

void PrintTo(const AfterOpenCase& c, std::ostream* out) { *out << c.what; }

class AfterOpenTest : public PlaybackFixture, public ::testing::WithParamInterface<AfterOpenCase> {
 public:
  using PlaybackFixture::backend;
  using PlaybackFixture::Open;
  using PlaybackFixture::panel;
  using PlaybackFixture::SeekTo;
  using PlaybackFixture::WriteScript;

  // Open as the event loop runs it: a failure becomes a report.
  void OpenCommand() {
    app.Dispatch([&] { panel.Button1Click(); });
  }
  // Open through the event loop with a file of `content`; the report names
  // it as "{refused}".
  void OpenRefused(const std::string& content) {
    refused = WriteScript(content);
    backend.open_dialog_answers.push_back(refused);
    OpenCommand();
  }
  std::string refused;
};

std::string HeldState(const TForm1& panel) {
  return "lines " + std::to_string(panel.playback.script().Count()) + ", total " +
         ControlNamed<ui::Label>(panel, "SubTotales").text() + ", bar " +
         std::to_string(ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").position()) + "/" +
         std::to_string(ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").max()) +
         (ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").enabled() ? "" : " off") +
         ", next " + std::to_string(panel.playback.next_cue()) + ", current " +
         ControlNamed<ui::Label>(panel, "SubActualLbL").text() + ", flags " +
         panel.playback.flags().Table();
}

TEST_P(AfterOpenTest, ReadOutsDescribeTheScriptHeld) {
  const AfterOpenCase& c = GetParam();
  const std::string held = c.act(*this);
  EXPECT_EQ(play.script_path(), held);
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "archivo").text(),
            held.substr(held.find_last_of("\\/") + 1));
  EXPECT_EQ(HeldState(panel), c.held);
  std::string report = c.report;
  if (const size_t at = report.find("{refused}"); at != std::string::npos) {
    report.replace(at, 9, refused);
  }
  std::vector<std::string> reports;
  for (const auto& box : backend.message_boxes) reports.push_back(box.text);
  EXPECT_EQ(reports, report.empty() ? std::vector<std::string>{} : std::vector<std::string>{report});

  if (!play.flags().play) return;
  Play();
  for (int i = 0; i < 100 && !play.flags().open; ++i) backend.AdvanceToNextTick(60'000);
  EXPECT_EQ(Flags(), "1110000") << "Play did not end by itself";
}

const std::string kShrunk = "{100}{150}A\r\n{200}{250}B\r\n";

INSTANTIATE_TEST_SUITE_P(
    Open, AfterOpenTest,
    ::testing::Values(
        AfterOpenCase{"loaded after a seek while stopped",
                      [](AfterOpenTest& f) {
                        f.Open(kFourCues);
                        f.SeekTo(133);
                        return f.Open(kShrunk);
                      },
                      "lines 2, total 2, bar 0/2, next 0, current 0, flags 1110000", ""},
        // A cancel never reads the file again: the script stays as it is in
        // memory, whatever became of the file.
        AfterOpenCase{"cancelled after the file shrank, seek past its end",
                      [](AfterOpenTest& f) {
                        const std::string path = f.Open(kFourCues);
                        f.SeekTo(265);
                        std::ofstream(path, std::ios::binary) << kShrunk;
                        f.OpenCommand();
                        return path;
                      },
                      "lines 4, total 4, bar 4/4, next 4, current 4, flags 1110000", ""},
        AfterOpenCase{"cancelled, the file unchanged",
                      [](AfterOpenTest& f) {
                        const std::string path = f.Open(kFourCues);
                        f.SeekTo(133);
                        f.OpenCommand();
                        return path;
                      },
                      "lines 4, total 4, bar 2/4, next 2, current 2, flags 1110000", ""},
        AfterOpenCase{"failed, the script before it stays",
                      [](AfterOpenTest& f) {
                        const std::string path = f.Open(kFourCues);
                        f.SeekTo(133);
                        f.backend.open_dialog_answers.push_back("/no/such/film.sub");
                        f.OpenCommand();
                        return path;
                      },
                      "lines 4, total 4, bar 2/4, next 2, current 2, flags 1110000",
                      "Cannot open file /no/such/film.sub. No such file or directory."},
        AfterOpenCase{"failed, the script before it stays though its file is gone",
                      [](AfterOpenTest& f) {
                        const std::string path = f.Open(kFourCues);
                        std::filesystem::remove(path);
                        f.backend.open_dialog_answers.push_back("/no/such/film.sub");
                        f.OpenCommand();
                        return path;
                      },
                      "lines 4, total 4, bar 0/4, next 0, current 0, flags 1110000",
                      "Cannot open file /no/such/film.sub. No such file or directory."},
        AfterOpenCase{"cancelled, and the script's file is gone",
                      [](AfterOpenTest& f) {
                        const std::string path = f.Open(kFourCues);
                        f.SeekTo(133);
                        std::filesystem::remove(path);
                        f.OpenCommand();
                        return path;
                      },
                      "lines 4, total 4, bar 2/4, next 2, current 2, flags 1110000", ""},
        AfterOpenCase{"the first dialog cancelled",
                      [](AfterOpenTest& f) {
                        f.OpenCommand();
                        return std::string();
                      },
                      "lines 0, total 0, bar 0/0 off, next 0, current 0, flags 1000000", ""},
        AfterOpenCase{"cancelled after the file was filled in",
                      [](AfterOpenTest& f) {
                        const std::string path = f.Open(kShrunk);
                        std::ofstream(path, std::ios::binary) << kFourCues;
                        f.OpenCommand();
                        return path;
                      },
                      "lines 2, total 2, bar 0/2, next 0, current 0, flags 1110000", ""},
        // A file with no cue at all is refused at Open, with what was found.
        AfterOpenCase{"refused, no cue in it: the script before it stays",
                      [](AfterOpenTest& f) {
                        const std::string path = f.Open(kFourCues);
                        f.SeekTo(133);
                        f.OpenRefused("");
                        return path;
                      },
                      "lines 4, total 4, bar 2/4, next 2, current 2, flags 1110000",
                      "{refused} holds no subtitles: read as MicroDVD, 0 lines, no cue."},
        AfterOpenCase{"refused, no cue in it, with nothing held",
                      [](AfterOpenTest& f) {
                        f.OpenRefused("not a subtitle\r\n");
                        return std::string();
                      },
                      "lines 0, total 0, bar 0/0 off, next 0, current 0, flags 1000000",
                      "{refused} holds no subtitles: read as MicroDVD, 1 line; line 1 is not a "
                      "cue: \"not a subtitle\""}),
    [](const ::testing::TestParamInfo<AfterOpenCase>& row) {
      std::string name;
      for (const char* p = row.param.what; *p != '\0'; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

TEST_F(CommandsTest, RightPressOnTheBarKeepsFollowingUntilAReleaseOverIt) {
  Open(kFourCues);
  ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").SetEnabled(true);
  const ui::Rect bar = ControlNamed<ui::ProgressBar>(panel, "ProgressBar1").bounds();
  backend.Press(panel, {bar.left + 10, bar.top + 2}, ui::MouseButton::kRight);
  backend.Release(panel, {bar.left + 10, bar.top + 50}, ui::MouseButton::kRight);  // outside
  EXPECT_TRUE(play.seeking());
  backend.Move(panel, {bar.left + 133, bar.top + 2});
  EXPECT_EQ(play.next_cue(), 2);
  backend.Release(panel, {bar.left + 133, bar.top + 2}, ui::MouseButton::kRight);
  EXPECT_FALSE(play.seeking());
}

}  // namespace
}  // namespace telvora::testing
