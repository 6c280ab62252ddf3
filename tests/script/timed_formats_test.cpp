// SubRip, WebVTT and ASS/SSA read into cues, and telling the formats apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/timed_script.h"

namespace script {
namespace {

// A cue as "start-end|text" or a bad block as "!line: failure".
std::vector<std::string> Rows(const TimedScript& script) {
  std::vector<std::string> rows;
  for (int i = 0; i < script.Count(); ++i) {
    if (!script.Failure(i).empty()) {
      rows.push_back("!" + std::to_string(script.SourceLine(i)) + ": " +
                     std::string(script.Failure(i)));
    } else {
      rows.push_back(std::to_string(script.StartMs(i)) + "-" + std::to_string(script.EndMs(i)) +
                     "@" + std::to_string(script.SourceLine(i)) + "|" +
                     std::string(script.Text(i)));
    }
  }
  return rows;
}

struct Case {
  const char* name;
  std::string text;
  std::vector<std::string> rows;
};

TEST(SubRipTest, Blocks) {
  const Case cases[] = {
      {"two blocks",
       "1\r\n00:00:04,000 --> 00:00:06,000\r\nHello\r\n\r\n2\r\n00:00:08,000 --> 00:00:09,500\r\n"
       "Two\r\nlines\r\n\r\n",
       {"4000-6000@1|Hello", "8000-9500@5|Two\rlines"}},
      {"no blank line after the last block, LF endings",
       "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\nB",
       {"1000-2000@1|A", "3000-4000@5|B"}},
      {"CR endings", "1\r00:00:01,000 --> 00:00:02,000\rA\r", {"1000-2000@1|A"}},
      {"missing number", "00:00:01,000 --> 00:00:02,000\nA\n", {"1000-2000@1|A"}},
      {"wrong number", "x7\n00:00:01,000 --> 00:00:02,000\nA\n", {"1000-2000@1|A"}},
      {"'.' for ',' and long hours", "1\n100:00:01.250 --> 100:00:02.5\nA\n",
       {"360001250-360002500@1|A"}},
      {"extra blank lines and trailing spaces",
       "\n\n1  \n00:00:01,000 --> 00:00:02,000   \nA  \n\n\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n",
       {"1000-2000@3|A", "3000-4000@9|B"}},
      {"position hints after the times",
       "1\n00:00:01,000 --> 00:00:02,000  X1:40 X2:600 Y1:20 Y2:50\nA\n", {"1000-2000@1|A"}},
      {"tags removed",
       "1\n00:00:01,000 --> 00:00:02,000\n{\\an8}<i>It</i> is <font color=\"#fff\">here</font>"
       " <b>a < b</b>\n",
       {"1000-2000@1|It is here a < b"}},
      {"a bad block in the middle is one entry, the rest plays",
       "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:0x,000 --> 00:00:04,000\nB\nC\n\n"
       "3\n00:00:05,000 --> 00:00:06,000\nD\n",
       {"1000-2000@1|A", "!5: '00:00:0x,000 --> 00:00:04,000' is not a valid cue time line.",
        "5000-6000@10|D"}},
      {"empty text", "1\n00:00:01,000 --> 00:00:02,000\n\n", {"1000-2000@1|"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(ReadSubRip(c.text)), c.rows) << c.name;
}

TEST(WebVttTest, Blocks) {
  const Case cases[] = {
      {"header, identifiers, settings, minutes-only times",
       "WEBVTT - a film\nKind: captions\n\nintro\n00:04.000 --> 00:06.000 align:start line:0\n"
       "Hello\n\n01:00:08.000 --> 01:00:09.500\n<v Anna>Two</v>\n<c.loud>lines</c>\n",
       {"4000-6000@4|Hello", "3608000-3609500@8|Two\rlines"}},
      {"NOTE, STYLE and REGION blocks skipped",
       "WEBVTT\n\nNOTE this is\na comment\n\nSTYLE\n::cue { color: red }\n\nREGION\nid:r\n\n"
       "00:01.000 --> 00:02.000\nA\n",
       {"1000-2000@12|A"}},
      {"entities and timestamps",
       "WEBVTT\n\n00:01.000 --> 00:02.000\nFish &amp; chips &lt;3 <00:01.500>now\n",
       {"1000-2000@3|Fish & chips <3 now"}},
      {"bad time", "WEBVTT\n\n00:01.000 --> soon\nA\n\n00:03.000 --> 00:04.000\nB\n",
       {"!3: '00:01.000 --> soon' is not a valid cue time line.", "3000-4000@6|B"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(ReadWebVtt(c.text)), c.rows) << c.name;
}

TEST(AssTest, DialogueLines) {
  const std::string header =
      "[Script Info]\nTitle: x\nScriptType: v4.00+\n\n[V4+ Styles]\nFormat: Name, Fontname\n"
      "Style: Default,Arial\n\n[Events]\n"
      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
  const Case cases[] = {
      {"text with commas, breaks, hard spaces and override blocks",
       header +
           "Dialogue: 0,0:00:04.00,0:00:06.00,Default,,0,0,0,,{\\i1}Well, yes,\\Nno\\nmaybe\\hso\n",
       {"4000-6000@11|Well, yes,\rno\rmaybe so"}},
      {"comments and other lines skipped",
       header + "Comment: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,hidden\n"
                "Dialogue: 0,0:00:03.00,0:00:04.50,Default,,0,0,0,,shown\n",
       {"3000-4500@12|shown"}},
      {"SSA order of fields",
       "[Script Info]\nScriptType: v4.00\n\n[Events]\n"
       "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
       "Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,Hi\n",
       {"1000-2000@6|Hi"}},
      {"a bad Dialogue line", header + "Dialogue: 0,0:00:0x.00,0:00:02.00,Default,,0,0,0,,A\n"
                                       "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,B\n",
       {"!11: 'Dialogue: 0,0:00:0x.00,0:00:02.00,Default,,0,0,0,,A' is not a valid Dialogue line.",
        "3000-4000@12|B"}},
      {"too few fields", header + "Dialogue: 0,0:00:01.00\n",
       {"!11: 'Dialogue: 0,0:00:01.00' is not a valid Dialogue line."}},
      {"Dialogue lines outside [Events] are not cues",
       "[Script Info]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,A\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(ReadAss(c.text)), c.rows) << c.name;
}

TEST(FormatTest, RecognisedByContent) {
  const struct {
    const char* text;
    Format format;
  } cases[] = {
      {"{1}{2}A\r\n", Format::kMicroDvd},
      {"", Format::kMicroDvd},
      {"1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n", Format::kSubRip},
      {"\r\n\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n", Format::kSubRip},
      {"1\r\n{1}{2}A --> B\r\n", Format::kMicroDvd},
      {"{1}{2}00:00:01,000 --> 00:00:02,000\r\n", Format::kMicroDvd},
      {"WEBVTT\n\n00:01.000 --> 00:02.000\nA\n", Format::kWebVtt},
      {"WEBVTT - title\n", Format::kWebVtt},
      {"WEBVTTX\n", Format::kMicroDvd},
      {"[Script Info]\n", Format::kAss},
      {"[events]\nDialogue: 0,0:00:01.00,0:00:02.00,,,0,0,0,,A\n", Format::kAss},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectFormat(c.text), c.format) << c.text;
}

}  // namespace
}  // namespace script
