// The timeline on its own: entries built as far as they are looked at, the
// cue due at a position, and a start again from a line.
#include "playback/timeline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "playback/loaded_script.h"
#include "playback/virtual_host.h"

namespace telvora::testing {
namespace {

class TimelineTest : public ::testing::Test {
 protected:
  VirtualHost host;
  LoadedScript script;
  // 25 frames per second, no delay, a hold of 1 s, no speed.
  CueTiming timing{"25", ',', "10", "0", 0};
  Timeline timeline;
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("telvora_timeline_" +
                                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                ".sub");

  ~TimelineTest() override { std::filesystem::remove(file); }
  void Load(const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    script.Load(host, file.string());
  }
};

// Cues at 1 s, 3 s (after a blank line), 4 s; the first ends at 2 s.
constexpr char kScript[] = "{25}{50}a\n\n{75}{100}b\n{100}{125}c\n";

TEST_F(TimelineTest, EntriesCarryTheirShowAndHideTimesAndTheRunsBetweenThem) {
  Load(kScript);
  timeline.StartAtPlay(script, timing);
  ASSERT_NE(timeline.Entry(2), nullptr);
  EXPECT_EQ(timeline.Entry(3), nullptr);
  const TimelineEntry expected[] = {{0, 1000, 3000}, {2, 3000, 5000}, {3, 4000, 6000}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(timeline.Entry(i)->line, expected[i].line) << i;
    EXPECT_EQ(timeline.Entry(i)->show_ms, expected[i].show_ms) << i;
    EXPECT_EQ(timeline.Entry(i)->hide_ms, expected[i].hide_ms) << i;
  }
  ASSERT_EQ(timeline.runs().size(), 1u);
  EXPECT_EQ(timeline.runs()[0].after_entries, 1u);  // met once a is shown
  EXPECT_EQ(timeline.runs()[0].run, (SkippedRun{1, 1, "'' is not a valid integer value"}));
}

TEST_F(TimelineTest, TheCueDueAtAPositionIsTheLastShownByThen) {
  Load(kScript);
  timeline.StartAtPlay(script, timing);
  const struct {
    int64_t position;
    std::optional<size_t> entry;
  } cases[] = {{0, std::nullopt}, {999, std::nullopt}, {1000, 0}, {2999, 0},
               {3000, 1},         {3999, 1},           {4000, 2}, {3'600'000, 2}};
  for (const auto& c : cases) EXPECT_EQ(timeline.EntryDueAt(c.position), c.entry) << c.position;
}

TEST_F(TimelineTest, IsBuiltOnlyAsFarAsItIsLookedAt) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "{" + std::to_string(25 * i) + "}{1}x\n";
  Load(text);
  timeline.StartAtPlay(script, timing);
  EXPECT_EQ(timeline.built(), 0u);
  ASSERT_EQ(timeline.EntryDueAt(10'500), std::optional<size_t>(10));
  EXPECT_LE(timeline.built(), 12u);
  EXPECT_EQ(timeline.FirstEntryFrom(500), std::optional<size_t>(500));
  EXPECT_EQ(timeline.FirstEntryFrom(1000), std::nullopt);
}

TEST_F(TimelineTest, AStartFromALineKeepsThePastAndRetimesTheRest) {
  Load(kScript);
  timeline.StartAtPlay(script, timing);
  ASSERT_NE(timeline.Entry(2), nullptr);
  // From c at 10 s, with a hold of 3 s now.
  timeline.StartAt(script, CueTiming{"25", ',', "30", "0", 0}, 3, 10'000);
  EXPECT_EQ(timeline.start_entry(), 2u);
  EXPECT_EQ(timeline.Entry(1)->show_ms, 3000);  // the past stays
  EXPECT_EQ(timeline.Entry(2)->show_ms, 10'000);
  EXPECT_EQ(timeline.Entry(2)->hide_ms, 14'000);
  EXPECT_EQ(timeline.Entry(3), nullptr);
  // From the blank line: it is skipped, b shows 1 ms later.
  timeline.StartAt(script, timing, 1, 20'000);
  EXPECT_EQ(timeline.start_entry(), 1u);
  ASSERT_NE(timeline.Entry(1), nullptr);
  EXPECT_EQ(timeline.Entry(1)->line, 2);
  EXPECT_EQ(timeline.Entry(1)->show_ms, 20'001);
  ASSERT_EQ(timeline.runs().size(), 1u);
  EXPECT_EQ(timeline.runs()[0].after_entries, 1u);
  EXPECT_FALSE(timeline.started_on_nothing());
}

}  // namespace
}  // namespace telvora::testing
