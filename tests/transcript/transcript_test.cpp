// The transcript's rows from real scripts: both scripts' cues in time order,
// the search (case and accents ignored), next and previous, the text
// copied, and whether the view follows the cue on display.
#include "transcript/transcript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playback/cue_timing.h"
#include "playback/loaded_script.h"
#include "transcript/transcript_follow.h"

namespace transcript {
namespace {

telvora::LoadedScript Script(const std::string& text) {
  telvora::LoadedScript script;
  script.SetBytes(text, [](std::string_view bytes) { return std::string(bytes); });
  return script;
}

const telvora::CueTiming kTiming{"25", ',', "10", "0", 0};

// Cue 2 has two lines and starts at the same moment as the Spanish cue 2, which sets up a tie; cue
// 3 lies past the hour, which brings out the longer form of the time.
constexpr const char* kEnglish =
    "1\n00:00:01,000 --> 00:00:02,000\nWhere is the KEY?\n\n"
    "2\n00:00:04,000 --> 00:00:05,000\nSend me your résumé.\nToday.\n\n"
    "3\n01:02:03,450 --> 01:02:04,000\nThe key, the key!\n";
constexpr const char* kSpanish =
    "1\n00:00:01,500 --> 00:00:02,500\n¿Dónde está la llave?\n\n"
    "2\n00:00:04,000 --> 00:00:05,000\nEnvíame tu currículum.\n";

class TranscriptTest : public ::testing::Test {
 protected:
  telvora::LoadedScript first = Script(kEnglish);
  telvora::LoadedScript second = Script(kSpanish);
  Transcript transcript;
};

// Starts of 1000, 1500, 4000, 4000 and 3723450 ms interleave the two scripts; in the tie the first
// script's row comes first.
TEST_F(TranscriptTest, RowsOfBothScriptsInTimeOrderEachInItsColumn) {
  transcript.Build(first, &second, kTiming);
  const struct {
    int column;
    int line;
    const char* time;
    const char* text;
  } expected[] = {
      {0, 0, "0:01.000", "Where is the KEY?"},
      {1, 0, "0:01.500", "¿Dónde está la llave?"},
      {0, 1, "0:04.000", "Send me your résumé. / Today."},
      {1, 1, "0:04.000", "Envíame tu currículum."},
      {0, 2, "1:02:03.450", "The key, the key!"},
  };
  ASSERT_EQ(transcript.RowCount(), std::size(expected));
  for (size_t row = 0; row < transcript.RowCount(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(transcript.RowAt(row).column, expected[row].column);
    EXPECT_EQ(transcript.RowAt(row).line, expected[row].line);
    EXPECT_EQ(Transcript::TimeText(transcript.RowAt(row).start_ms), expected[row].time);
    EXPECT_EQ(transcript.Text(row), expected[row].text);
  }
  EXPECT_EQ(transcript.RowOfFirstLine(1), 2u);
  EXPECT_EQ(transcript.RowOfFirstLine(7), 4u);
  EXPECT_EQ(transcript.RowDueAt(500), std::nullopt);
  // The latest row started by then: at 1700 that is row 1 (1500 ms), although row 0 runs until
  // 2000. At 4000 both tied rows have started and the later one, 3, is taken.
  EXPECT_EQ(transcript.RowDueAt(1700), 1u);
  EXPECT_EQ(transcript.RowDueAt(4000), 3u);
  // Rows 1 and 3 belong to the second script, so each gives way to the first-script row just above
  // it.
  EXPECT_EQ(transcript.FirstScriptRowNear(1), 0u);
  EXPECT_EQ(transcript.FirstScriptRowNear(3), 2u);

  transcript.Build(first, nullptr, kTiming);
  EXPECT_EQ(transcript.RowCount(), 3u);
  EXPECT_FALSE(transcript.has_second());
}

TEST_F(TranscriptTest, SearchIgnoresCaseAndAccentsAndCountsRows) {
  transcript.Build(first, &second, kTiming);
  const struct {
    const char* query;
    std::vector<size_t> rows;
  } cases[] = {
      {"resume", {2}},
      {"RÉSUMÉ", {2}},
      {"key", {0, 4}},  // twice in row 4: one row
      {"donde esta", {1}},
      {"CURRICULUM", {3}},
      {"résumé. today", {2}},  // across the cue's line break
      {"key? ¿", {}},          // never from one row into the next
      {"llave?", {1}},
      {"", {}},
      {"nothing like it", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(transcript.Search(c.query), c.rows.size()) << c.query;
    EXPECT_EQ(transcript.matches(), c.rows) << c.query;
  }
}

TEST_F(TranscriptTest, NextAndPreviousMatchWrapRound) {
  transcript.Build(first, &second, kTiming);
  EXPECT_EQ(transcript.NextMatch(std::nullopt), std::nullopt) << "no search yet";
  // The second search must replace the first: were the matches of "e" still there, the next one
  // after row 0 would be 1 instead of 4.
  transcript.Search("e");  // rows 0, 1, 2, 3, 4 all hold an e
  transcript.Search("key");
  // The matches are rows 0 and 4. The starting row need not be one of them: from 1 the next is 4
  // and the previous 0. From 4 the next wraps to 0, and from 0 the previous wraps to 4.
  const struct {
    std::optional<size_t> from;
    std::optional<size_t> next;
    std::optional<size_t> previous;
  } cases[] = {
      {std::nullopt, 0, 4}, {0, 4, 4}, {1, 4, 0}, {4, 0, 0}, {3, 4, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(transcript.NextMatch(c.from), c.next);
    EXPECT_EQ(transcript.PreviousMatch(c.from), c.previous);
  }
}

TEST_F(TranscriptTest, CopiedTextHoldsTheSelectedRowsInOrder) {
  transcript.Build(first, &second, kTiming);
  // Rows given out of order and twice come out sorted and once each, and 99, past the end, adds
  // nothing. The second script's text stands after an extra tab, in a column of its own.
  EXPECT_EQ(transcript.SelectionText({2, 0, 1, 2, 99}),
            "0:01.000\tWhere is the KEY?\n"
            "0:01.500\t\t¿Dónde está la llave?\n"
            "0:04.000\tSend me your résumé. / Today.\n");
  EXPECT_EQ(transcript.SelectionText({}), "");
}

// One script: its rows are the cues that play, in order (a line that cannot
// play has none); its MicroDVD lines are cut from the file as they are read.
TEST_F(TranscriptTest, OneScriptsRowsAreTheLinesThatPlay) {
  const telvora::LoadedScript lines =
      Script("{25}{50}First|LINE\n{bad}{60}Broken\n{100}{125}Third one\n{150}{175}Fourth\n");
  transcript.Build(lines, nullptr, kTiming);
  const struct {
    int line;
    const char* time;
    const char* text;
  } expected[] = {
      {0, "0:01.000", "First / LINE"},
      {2, "0:04.000", "Third one"},
      {3, "0:06.000", "Fourth"},
  };
  ASSERT_EQ(transcript.RowCount(), std::size(expected));
  for (size_t row = 0; row < transcript.RowCount(); ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(transcript.RowAt(row).column, 0);
    EXPECT_EQ(transcript.RowAt(row).line, expected[row].line);
    EXPECT_EQ(Transcript::TimeText(transcript.RowAt(row).start_ms), expected[row].time);
    EXPECT_EQ(transcript.Text(row), expected[row].text);
  }
  EXPECT_EQ(transcript.RowOfFirstLine(1), 0u) << "the skipped line: the row before it";
  EXPECT_EQ(transcript.RowOfFirstLine(2), 1u);
  EXPECT_EQ(transcript.RowOfFirstLine(-1), std::nullopt);
  EXPECT_EQ(transcript.RowDueAt(999), std::nullopt);
  // Starts alone decide: the first cue ends at frame 50, 2000 ms, yet its row stays due until the
  // next begins at 4000.
  EXPECT_EQ(transcript.RowDueAt(3999), 0u);
  EXPECT_EQ(transcript.RowDueAt(4000), 1u);
  EXPECT_EQ(transcript.RowDueAt(99'000), 2u);
  EXPECT_EQ(transcript.FirstScriptRowNear(2), 2u);
  EXPECT_EQ(transcript.FirstScriptRowNear(3), std::nullopt);
  EXPECT_EQ(transcript.SelectionText({1}), "0:04.000\tThird one\n");

  // Shown as "First / LINE", but searched with a plain space where the cue breaks.
  EXPECT_EQ(transcript.Search("first line"), 1u);
  EXPECT_EQ(transcript.matches(), std::vector<size_t>{0});
  EXPECT_EQ(transcript.Search("broken"), 0u);
  // Read again from other scripts: the search is over their texts.
  transcript.Build(first, &second, kTiming);
  EXPECT_EQ(transcript.Search("first line"), 0u);
  EXPECT_EQ(transcript.Search("key"), 2u);
  EXPECT_EQ(transcript.matches(), (std::vector<size_t>{0, 4}));
}

// A long script's rows are folded in blocks, several at once: a match in
// any block, at a block's edges included, is its own row, in row order.
TEST_F(TranscriptTest, SearchOverALongScriptFindsEveryMatchingRowInOrder) {
  constexpr int kCues = 300'000;
  std::string text;
  std::vector<size_t> expected;
  for (int i = 0; i < kCues; ++i) {
    // Multiples of 997, the last cue, and the neighbours 65,535 and 65,536: 301 + 3 = 304 rows.
    // One test per cue keeps expected in row order without duplicates.
    const bool wanted = i % 997 == 0 || i == kCues - 1 || i == 65'536 || i == 65'535;
    if (wanted) expected.push_back(static_cast<size_t>(i));
    text += "{" + std::to_string(i * 10) + "}{" + std::to_string(i * 10 + 5) + "}" +
            (wanted ? "Un RÉSUMÉ de plus" : "Une ligne") + "\n";
  }
  const telvora::LoadedScript film = Script(text);
  transcript.Build(film, nullptr, kTiming);
  ASSERT_EQ(transcript.RowCount(), static_cast<size_t>(kCues));
  EXPECT_EQ(transcript.Search("resume"), expected.size());
  EXPECT_EQ(transcript.matches(), expected);
  // Two plain rows joined by a space would read "Une ligne Une ligne" and hold the query.
  EXPECT_EQ(transcript.Search("ligne une"), 0u) << "a match never runs into the next row";
}

// One FollowState runs through all the steps, so their order matters: row 5 arrives while the view
// is scrolled away and is not shown, but pressing Follow then brings it up.
TEST(TranscriptFollowTest, ScrollingByHandStopsFollowingUntilFollowIsPressed) {
  FollowState follow;
  const struct {
    const char* step;
    std::optional<size_t> cue_row;  // the row the cue on display moved to
    bool by_hand;
    bool press_follow;
    std::optional<size_t> brought_into_view;
  } steps[] = {
      {"playing", 3, false, false, 3},
      {"next cue", 4, false, false, 4},
      {"scrolled by hand", std::nullopt, true, false, std::nullopt},
      {"a cue while scrolled away", 5, false, false, std::nullopt},
      {"Follow pressed", std::nullopt, false, true, 5},
      {"following again", 6, false, false, 6},
  };
  for (const auto& s : steps) {
    std::optional<size_t> shown;
    // No row in a step means that nothing is reported, not that no cue is on display.
    if (s.cue_row) shown = follow.CurrentRowIs(s.cue_row);
    if (s.by_hand) follow.MovedByHand();
    if (s.press_follow) shown = follow.PressFollow();
    EXPECT_EQ(shown, s.brought_into_view) << s.step;
  }
  EXPECT_TRUE(follow.following());
}

}  // namespace
}  // namespace transcript
