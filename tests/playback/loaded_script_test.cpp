// A script read in every format and encoding: what it counts, where each
// entry starts in the file, what it shows and how it is timed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playback/loaded_script.h"
#include "script/code_pages.h"

namespace telvora {
namespace {

LoadedScript Loaded(std::string bytes) {
  LoadedScript script;
  script.SetBytes(std::move(bytes), [](std::string_view ansi) {
    return script::DecodeSingleByte(ansi, *script::FindCodePage(script::kDefaultCodePage));
  });
  return script;
}

// Each entry played in turn from Play, as "wait/hide|text" or "!failure".
std::vector<std::string> Timeline(const LoadedScript& script, const char* fps = "25") {
  const CueTiming timing(fps, ',', "10", "30", 0);
  std::vector<std::string> rows;
  TimedFrom from = TimedFrom::kPlay;
  int64_t before = 0;
  for (int i = 0; i < script.Count(); ++i) {
    TimedCue cue;
    std::string failure;
    if (!script.Read(i, timing, from, before, cue, &failure)) {
      rows.push_back("!" + failure);
      continue;
    }
    rows.push_back(std::to_string(cue.wait_ms) + "/" + std::to_string(cue.hide_ms) + "|" +
                   script.ShownText(i));
    from = TimedFrom::kCue;
    before = cue.start;
  }
  return rows;
}

TEST(LoadedScriptTest, SubRipPlaysItsOwnTimesAt25) {
  const LoadedScript script =
      Loaded("\xEF\xBB\xBF" "1\r\n00:00:04,000 --> 00:00:06,000\r\nCaf\xC3\xA9\r\n\r\n"
             "2\r\n00:00:08,000 --> 00:00:09,500\r\nB\r\n");
  EXPECT_EQ(script.format(), script::Format::kSubRip);
  EXPECT_EQ(script.encoding(), script::Encoding::kUtf8);
  EXPECT_EQ(script.Count(), 2);
  EXPECT_EQ(script.SourceLine(1), 5);
  // First cue: 4000 ms + a delay of 3 s; hide after hold 1 s + 2 s.
  EXPECT_EQ(Timeline(script), (std::vector<std::string>{"7000/3000|Caf\xC3\xA9", "4000/2500|B"}));
}

TEST(LoadedScriptTest, TimedScriptsScaleBy25OverTheFrameRate) {
  const LoadedScript script = Loaded(
      "00:00:01,234 --> 00:00:02,000\nA\n\n00:00:41,708 --> 00:00:42,000\nB\n");
  // At 25 every millisecond is kept.
  EXPECT_EQ(Timeline(script, "25"), (std::vector<std::string>{"4234/1766|A", "40474/1292|B"}));
  // At 23,976 everything stretches by 25 / 23.976: 1234 * 25 / 23.976 = 1286.7.
  EXPECT_EQ(Timeline(script, "23,976"),
            (std::vector<std::string>{"4286/1798|A", "42202/1304|B"}));
}

TEST(LoadedScriptTest, FrameRateLineIsNeitherShownNorCounted) {
  const LoadedScript script = Loaded("{1}{1}23.976\r\n{24}{48}A\r\nbad\r\n");
  ASSERT_TRUE(script.frame_rate());
  EXPECT_EQ(*script.frame_rate(), "23.976");
  EXPECT_EQ(script.Count(), 2);
  EXPECT_EQ(script.ShownText(0), "A");
  EXPECT_EQ(script.SourceLine(0), 2);
  EXPECT_EQ(script.SourceLine(1), 3);
}

TEST(LoadedScriptTest, AnsiMicroDvdReadsAsBefore) {
  const LoadedScript script = Loaded("{100}{150}Caf\xE9|ol\xE9\r\n{1}{1}23.976\r\n");
  EXPECT_EQ(script.encoding(), script::Encoding::kAnsi);
  EXPECT_EQ(script.format(), script::Format::kMicroDvd);
  EXPECT_FALSE(script.frame_rate());  // not the first line
  EXPECT_EQ(script.Count(), 2);
  EXPECT_EQ(script.ShownText(0), "Caf\xC3\xA9\rol\xC3\xA9");
  EXPECT_EQ(script.SourceLine(0), 1);
}

TEST(LoadedScriptTest, BadBlocksFailWithTheirOwnMessage) {
  const LoadedScript script = Loaded(
      "00:00:01,000 --> 00:00:02,000\nA\n\nx\n00:00:0y,000 --> 00:00:04,000\nB\n\n"
      "00:00:05,000 --> 00:00:06,000\nC\n");
  EXPECT_EQ(Timeline(script),
            (std::vector<std::string>{"4000/2000|A",
                                      "!'00:00:0y,000 --> 00:00:04,000' is not a valid cue time "
                                      "line.",
                                      "4000/2000|C"}));
  EXPECT_EQ(script.SourceLine(1), 4);
}

TEST(LoadedScriptTest, TimedScriptWithNoCues) {
  const LoadedScript script = Loaded("[Script Info]\nTitle: nothing\n");
  EXPECT_EQ(script.Count(), 0);
  const CueTiming timing("25", ',', "10", "30", 0);
  TimedCue cue;
  std::string failure;
  EXPECT_FALSE(script.Read(0, timing, TimedFrom::kPlay, 0, cue, &failure));
  EXPECT_EQ(failure, "The script holds no cues.");
}

TEST(LoadedScriptTest, LongLinesAreCutAtCharactersNotBytes) {
  const std::string e_acute = "\xC3\xA9";
  std::string text = "{1}{2}";
  for (int i = 0; i < 5000; ++i) text += e_acute;
  const LoadedScript script = Loaded(text);
  const std::string shown = script.ShownText(0);
  EXPECT_EQ(shown.size(), (LineStore::kMaxLineLength - 6) * 2);
}

}  // namespace
}  // namespace telvora
