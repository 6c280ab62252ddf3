// A script read in every format and encoding: what it counts, where each
// entry starts in the file, what it shows and how it is timed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "playback/loaded_script.h"
#include "playback/virtual_host.h"
#include "script/code_pages.h"

namespace telvora {
namespace {

// Bytes taken for ANSI are decoded with one fixed code page, so results do not hang on the
// machine's own setting.
LoadedScript Loaded(std::string bytes) {
  LoadedScript script;
  script.SetBytes(std::move(bytes), [](std::string_view ansi) {
    return script::DecodeSingleByte(ansi, *script::FindCodePage(script::kDefaultCodePage));
  });
  return script;
}

// Each entry played in turn from Play, as "wait/hide|text" or "!failure".
std::vector<std::string> Timeline(const LoadedScript& script, const char* fps = "25") {
  // Hold and delay count in tenths of a second: "10" adds 1000 ms to the hide time, "30" puts 3000
  // ms before the first cue. The final 0 is the speed.
  const CueTiming timing(fps, ',', "10", "30", 0);
  std::vector<std::string> rows;
  TimedFrom from = TimedFrom::kPlay;
  int64_t before = 0;
  for (int i = 0; i < script.Count(); ++i) {
    TimedCue cue;
    std::string failure;
    if (!script.Read(i, timing, from, before, cue, &failure)) {
      // from and before stay as they were, so the next good entry is timed from the last good one,
      // or still from Play if there was none.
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

// Every entry as "line start-end|text" or "line !failure".
std::vector<std::string> Entries(const LoadedScript& script) {
  const CueTiming timing("25", ',', "10", "30", 0);
  std::vector<std::string> rows;
  for (int i = 0; i < script.Count(); ++i) {
    TimedCue cue;
    std::string failure;
    // Timing each entry from Play, with 0 as the start before it, keeps the rows independent of
    // each other. A failed entry still gets its shown text.
    const bool read = script.Read(i, timing, TimedFrom::kPlay, 0, cue, &failure);
    rows.push_back(std::to_string(script.SourceLine(i)) + " " +
                   (read ? std::to_string(cue.wait_ms) + "/" + std::to_string(cue.hide_ms)
                         : "!" + failure) +
                   "|" + script.ShownText(i));
  }
  return rows;
}

// A script of a few megabytes is read from the file's own pages (no copy);
// it must read exactly as the same bytes handed over in memory, and keep
// nothing of the file once read.
TEST(LoadedScriptTest, ALargeFileReadsAsTheSameBytesInMemory) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "telvora_loaded_script_large.txt";
  std::string srt, vtt = "WEBVTT\n\n", ass = "[Events]\n", sub, bad;
  for (int i = 0; srt.size() < (3 << 20); ++i) {
    const std::string n = std::to_string(i);
    // From i = 3600 the start is 1:00:00 while the end stays under 00:00:02, so cues that end
    // before they start are compared too.
    srt += n + "\r\n" + std::to_string(i / 3600) + ":00:00,000 --> 00:00:01,5" + n.back() +
           "0\r\n<i>" + n + "</i>\r\nsecond  \r\n\r\n" + (i % 1000 == 7 ? "stray\r\n" : "");
    vtt += std::to_string(100 + i / 3600) + ":00:0" + n.back() + ".000 --> 100:00:10.000" +
           (i % 5 == 0 ? " align:start" : "") + "\n<v A>" + n + " &amp;</v>\n\n";
    // The digit is wrapped in a string because adding a bare char to a literal would move the
    // pointer instead of appending.
    ass += "Dialogue: 0,0:00:0" + std::string(1, n.back()) + ".00,1:00:00.00,Default,,0,0,0,," +
           (i % 7 == 0 ? "{\\an8}" : "") + n + "\\Nx\n";
    sub += "{" + n + "}{" + std::to_string(i + 20) + "}" + n + "|two\r\n";
    bad += "no cue here " + n + "\n";
  }
  for (const std::string& content : {srt, vtt, ass, sub, bad}) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load. Binary mode keeps the line ends as written.
    std::ofstream(path, std::ios::binary) << content;
    VirtualHost host;
    LoadedScript from_file;
    from_file.Load(host, path.string());
    const LoadedScript in_memory = Loaded(content);
    EXPECT_EQ(from_file.format(), in_memory.format());
    EXPECT_EQ(from_file.WhyNoCue(), in_memory.WhyNoCue());
    ASSERT_EQ(from_file.Count(), in_memory.Count());
    // Two empty scripts would agree as well, so the count must be large. The lines of bad count as
    // entries too, though they hold no cue.
    EXPECT_GT(from_file.Count(), 1000);
    EXPECT_EQ(Entries(from_file), Entries(in_memory));
  }
  std::filesystem::remove(path);
}

TEST(LoadedScriptTest, SubRipPlaysItsOwnTimesAt25) {
  // The byte order mark is a literal of its own because in "\xBF1" the 1 would be read as part of
  // the hex escape.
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

// Delay and hold are not scaled. At 23,976 A hides after 766 * 25 / 23.976 = 798.7, cut to 798,
// plus 1000. B waits 40474 * 25 / 23.976 = 42202.6, cut to 42202: the gap is scaled as a whole,
// since cutting both starts first would give 43489 - 1286 = 42203.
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
  // 0xE9 followed by '|' is not valid UTF-8, so the bytes are taken as ANSI. The shown text comes
  // back as UTF-8, with '|' turned into \r.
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
  // C waits 5000 - 1000 = 4000 ms, counted from A, since the bad block does not move the starting
  // point.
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
  // {1}{2} uses up 6 characters of the limit, and each character left is 2 bytes in UTF-8.
  EXPECT_EQ(shown.size(), (LineStore::kMaxLineLength - 6) * 2);
}

}  // namespace
}  // namespace telvora
