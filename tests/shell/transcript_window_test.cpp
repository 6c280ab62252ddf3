// The transcript window in the whole program on the headless backend: the
// menu opens it over the held script, a double click goes to the line (our
// own clock jumps there; a followed player is asked to seek, or the offset
// moves where it cannot), the search and its status, and the following of
// the cue on display until a scroll by hand.
#include "shell/transcript_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../panel/program_fixture.h"
#include "playback/own_clock.h"
#include "shell/panel_menu.h"
#include "shell/ui_playback_host.h"
#include "ui/headless/headless_virtual_list.h"

namespace telvora::testing {
namespace {

// Three cues, starting at 1, 10 and 30 seconds, become rows 0, 1 and 2. "key" stands in the first
// and the last, which gives the search test two matches with a row between them.
constexpr char kScript[] =
    "1\r\n00:00:01,000 --> 00:00:02,000\r\nWhere is the key?\r\n\r\n"
    "2\r\n00:00:10,000 --> 00:00:12,000\r\nSend me your r\xC3\xA9sum\xC3\xA9.\r\n\r\n"
    "3\r\n00:00:30,000 --> 00:00:32,000\r\nThe key!\r\n";

// The literal is split after \xBF because a hex escape takes in every hex digit that follows, and
// the D of the next word is one. The cue at 5 seconds falls between the first two of kScript.
constexpr char kSecond[] =
    "1\r\n00:00:05,000 --> 00:00:06,000\r\n\xC2\xBF" "D\xC3\xB3nde est\xC3\xA1 la llave?\r\n";

// A script file in the temporary folder, removed at the end.
class ScriptFile {
 public:
  // The stream is a temporary, closed at the end of its statement, so the content is on disk
  // before a test opens the path. The prefix put before the name shows up again in the titles the
  // tests expect.
  ScriptFile(const std::string& name, const std::string& content)
      : path_((std::filesystem::temp_directory_path() / ("telvora_transcript_" + name)).string()) {
    std::ofstream(path_, std::ios::binary) << content;
  }
  ~ScriptFile() { std::filesystem::remove(path_); }
  // A copy would remove the same file when it goes, while the other object still names it.
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The transport as the model hands it on, seeking or not.
class RecordingTransport : public PlayerTransport {
 public:
  // A test can turn this off midway to make the same player one that cannot seek.
  bool can_seek = true;
  std::vector<int64_t> seeks;
  void Play() override {}
  void Pause() override {}
  void Stop() override {}
  void SeekTo(int64_t position_ms) override { seeks.push_back(position_ms); }
  bool CanSeek() const override { return can_seek; }
};

class TranscriptWindowTest : public ProgramFixture {
 protected:
  void OpenTranscript() {
    Open(kScript);
    // The menu's answer is queued before the click, because nobody is there to choose once the
    // menu is up.
    backend.popup_menu_choices.push_back({kTranscriptEntry});
    const ui::Point at = CentreOf(ControlNamed<ui::Label>(panel, "SubtituloLbL"));
    backend.Press(panel, at, ui::MouseButton::kRight);
    backend.Release(panel, at, ui::MouseButton::kRight);
    ASSERT_NE(program.transcript(), nullptr);
    ASSERT_EQ(backend.virtual_lists.size(), 1u);
    list = backend.virtual_lists.back();
  }
  // Null until OpenTranscript has run. It points at the window the backend lists, so the fixture
  // does not delete it.
  ui::headless::HeadlessVirtualList* list = nullptr;
};

TEST_F(TranscriptWindowTest, TheMenuOpensItOverTheHeldScript) {
  OpenTranscript();
  EXPECT_TRUE(list->shown);
  // rfind from position 0 can match only at the start, so this tests the beginning of the title;
  // the rest depends on the name of the fixture's script file.
  EXPECT_EQ(list->title.rfind("Transcript \xE2\x80\x94 telvora_panel_", 0), 0u) << list->title;
  ASSERT_EQ(list->source.RowCount(), 3u);
  EXPECT_EQ(list->source.ColumnCount(), 2);
  // Column 0 holds the start time with minutes, seconds and milliseconds, so 10 seconds reads
  // "0:10.000". Column 1 holds the text.
  EXPECT_EQ(list->source.Cell(1, 0), "0:10.000");
  EXPECT_EQ(list->source.Cell(1, 1), "Send me your r\xC3\xA9sum\xC3\xA9.");
}

// The list window's toolkit parts load when it is made: not before the
// splash, only when the user first opens it, and then once.
TEST_F(TranscriptWindowTest, ItsListWindowIsMadeWhenFirstOpenedAndOnlyThen) {
  ASSERT_NE(program.transcript(), nullptr);
  EXPECT_TRUE(backend.virtual_lists.empty()) << "none at start-up";
  EXPECT_FALSE(program.transcript()->visible());
  // What the model tells meanwhile reaches a window not made yet.
  Open(kScript);
  const ScriptFile second("second.srt", kSecond);
  // A second script opened and closed and a running clock would each have something to tell the
  // list, yet none of them may cause it to be made.
  playback.OpenSecond(second.path());
  playback.CloseSecond();
  backend.AdvanceBy(1500);
  EXPECT_TRUE(backend.virtual_lists.empty());

  OpenTranscript();
  EXPECT_TRUE(list->shown);
  EXPECT_EQ(list->source.RowCount(), 3u) << "read from the scripts held when opened";
  EXPECT_EQ(list->title.rfind("Transcript \xE2\x80\x94 telvora_panel_", 0), 0u) << list->title;
  list->shown = false;
  program.transcript()->Open();
  EXPECT_EQ(backend.virtual_lists.size(), 1u) << "opened again: the same window";
  EXPECT_TRUE(list->shown);
}

TEST_F(TranscriptWindowTest, ADoubleClickMovesOurClockToTheLine) {
  OpenTranscript();
  list->OnRowActivated(2);  // stopped: it plays from the line chosen
  // The short step gives the clock time to put the cue up and stays well inside its two seconds.
  backend.AdvanceBy(10);
  EXPECT_EQ(overlay.Label2.text(), "The key!");
  EXPECT_EQ(Flags().substr(0, 3), "001");
  EXPECT_EQ(list->current_row, 2u);

  list->OnRowActivated(0);  // while playing: back to the first line
  backend.AdvanceBy(10);
  EXPECT_EQ(overlay.Label2.text(), "Where is the key?");
  EXPECT_EQ(list->current_row, 0u);
  EXPECT_EQ(list->scrolled_to.back(), 0u) << "kept in view";
}

TEST_F(TranscriptWindowTest, FollowingAPlayerItAsksForASeekOrMovesTheOffset) {
  OpenTranscript();
  UiPlaybackHost host(app);
  OwnClock player(host);
  RecordingTransport transport;
  playback.player_transport = &transport;
  player.Start();
  playback.Follow(player);
  backend.AdvanceBy(500);

  // Row 1 starts at 10 seconds, so the player is asked for 10'000 ms. The offset must stay at 0,
  // or the cue would be shifted on top of the seek.
  list->OnRowActivated(1);
  ASSERT_EQ(transport.seeks.size(), 1u);
  EXPECT_EQ(transport.seeks[0], 10'000);
  EXPECT_EQ(playback.sync_adjustment().offset_ms, 0);

  transport.can_seek = false;
  // The position is read before the double click, because the new offset is the line's start less
  // the clock: with the player at 500 ms it would be 30'000 - 500 = 29'500.
  const int64_t clock_at = player.PositionMs();
  list->OnRowActivated(2);
  EXPECT_EQ(transport.seeks.size(), 1u);
  EXPECT_EQ(playback.sync_adjustment().offset_ms, 30'000 - clock_at) << "due now";
  EXPECT_EQ(overlay.Label2.text(), "The key!");
  // The transport is a local that ends before the fixture's playback does, so the pointer to it
  // must be cleared first.
  playback.player_transport = nullptr;
}

TEST_F(TranscriptWindowTest, SearchSelectsEachMatchAndCountsThem) {
  OpenTranscript();
  // The steps share one window and each starts from the selection the last one left, so their
  // order matters. "key" selects row 0, next goes to row 2 and then round to 0, and previous goes
  // back round to 2. A search without a match leaves that row selected.
  const struct {
    const char* step;
    std::function<void()> act;
    std::vector<size_t> selected;
    const char* status;
  } steps[] = {
      {"accents ignored", [&] { list->OnSearchChanged("RESUME"); }, {1}, "1 of 1"},
      {"two matches", [&] { list->OnSearchChanged("key"); }, {0}, "1 of 2"},
      {"next", [&] { list->OnFindNext(); }, {2}, "2 of 2"},
      {"next wraps round", [&] { list->OnFindNext(); }, {0}, "1 of 2"},
      {"previous wraps round", [&] { list->OnFindPrevious(); }, {2}, "2 of 2"},
      {"no match", [&] { list->OnSearchChanged("zebra"); }, {2}, "No matches"},
  };
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(list->selected, s.selected) << s.step;
    EXPECT_EQ(list->search_status, s.status) << s.step;
  }
  // The rows are selected in reverse, yet the copy comes out in the order of the script, with a
  // tab between the cells and a line end after each row.
  list->selected = {2, 0};
  EXPECT_EQ(list->CopyText(), "0:01.000\tWhere is the key?\n0:30.000\tThe key!\n");
}

TEST_F(TranscriptWindowTest, OpenedWhileACueShowsItHighlightsThatCue) {
  OpenTranscript();
  list->OnRowActivated(1);
  backend.AdvanceBy(10);
  // Opening again must work out the row from the cue on display. While row 1 shows, the next cue
  // due is row 2, which is the one it could wrongly pick.
  program.transcript()->Open();
  EXPECT_EQ(list->current_row, 1u) << "the line on display, not the next one";
}

TEST_F(TranscriptWindowTest, AScrollByHandStopsTheFollowingUntilFollowIsPressed) {
  OpenTranscript();
  list->OnRowActivated(0);
  backend.AdvanceBy(10);
  list->OnScrolledByHand();
  // Clearing the record leaves in it just the scrolling done after the one by hand.
  list->scrolled_to.clear();
  list->OnRowActivated(1);
  backend.AdvanceBy(10);
  EXPECT_EQ(list->current_row, 1u) << "still highlighted";
  EXPECT_TRUE(list->scrolled_to.empty()) << "but not brought into view";
  list->OnFollowPressed();
  // Pressing Follow brings the current row into view at once, with exactly one scroll and without
  // waiting for the next cue.
  EXPECT_EQ(list->scrolled_to, std::vector<size_t>{1});
  EXPECT_TRUE(program.transcript()->follow().following());
}

TEST_F(TranscriptWindowTest, ItIsReadAgainWhenTheSecondOpensOrClosesOrTheFirstIsReplaced) {
  OpenTranscript();
  const ScriptFile second("second.srt", kSecond);
  playback.OpenSecond(second.path());
  EXPECT_EQ(list->source.ColumnCount(), 3) << "the second's column appears";
  EXPECT_EQ(list->source.ColumnTitle(2), "telvora_transcript_second.srt");
  // The rows of both scripts are merged by start time: 1, 5, 10 and 30 seconds. The second's cue
  // becomes row 1, with an empty cell in the first script's column.
  ASSERT_EQ(list->source.RowCount(), 4u);
  EXPECT_EQ(list->source.Cell(1, 2), "\xC2\xBF" "D\xC3\xB3nde est\xC3\xA1 la llave?");
  EXPECT_EQ(list->source.Cell(1, 1), "");

  const int reloads = list->reloads;
  playback.CloseSecond();
  // Closing the second must cost one reload, not one for the column and another for the rows.
  EXPECT_EQ(list->reloads, reloads + 1);
  EXPECT_EQ(list->source.ColumnCount(), 2) << "and goes with it";
  ASSERT_EQ(list->source.RowCount(), 3u);
  EXPECT_EQ(list->source.Cell(1, 1), "Send me your r\xC3\xA9sum\xC3\xA9.");

  const ScriptFile other("other.srt", "1\r\n00:00:02,000 --> 00:00:03,000\r\nAnother film\r\n");
  playback.Open(other.path());
  ASSERT_EQ(list->source.RowCount(), 1u);
  EXPECT_EQ(list->source.Cell(0, 1), "Another film");
  EXPECT_EQ(list->title, "Transcript \xE2\x80\x94 telvora_transcript_other.srt");
  EXPECT_EQ(list->source.ColumnTitle(1), "telvora_transcript_other.srt");
}

TEST_F(TranscriptWindowTest, ClosedItKeepsNoRowsOfAScriptThatWentAndReadsThemWhenOpened) {
  OpenTranscript();
  const ScriptFile second("second.srt", kSecond);
  playback.OpenSecond(second.path());
  list->shown = false;  // closed by the user
  playback.CloseSecond();
  EXPECT_EQ(list->source.RowCount(), 0u) << "no row of the second is left to read";
  // The cell asked for lies past the end of the emptied list and must read as empty text.
  EXPECT_EQ(list->source.Cell(1, 2), "");
  program.transcript()->Open();
  EXPECT_EQ(list->source.RowCount(), 3u);
  EXPECT_EQ(list->source.ColumnCount(), 2);
}

TEST_F(TranscriptWindowTest, ASearchTypedGoesOnOverTheRowsReadAgain) {
  OpenTranscript();
  // "llave" stands in the second script alone, so it has no match yet. Opening that script must
  // run the query again without another OnSearchChanged.
  list->OnSearchChanged("llave");
  EXPECT_EQ(list->search_status, "No matches");
  const ScriptFile second("second.srt", kSecond);
  playback.OpenSecond(second.path());
  EXPECT_EQ(list->search_status, "1 of 1") << "the box still holds the query";
}

}  // namespace
}  // namespace telvora::testing
