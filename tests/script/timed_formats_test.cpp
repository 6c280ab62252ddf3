// SubRip, WebVTT and ASS/SSA read into cues, and telling the formats apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/timed_script.h"
#include "script/utf8.h"

namespace script {
namespace {

// A cue as "start-end|text" or a bad block as "!line: failure".
std::vector<std::string> Rows(const TimedScript& script) {
  // Turns a whole script into strings, so that one EXPECT_EQ compares the count, order, times,
  // source lines and texts of its entries and prints a readable difference.
  std::vector<std::string> rows;
  for (int i = 0; i < script.Count(); ++i) {
    // The failure tells a bad block from a cue; the text could not, since a cue may be empty, as
    // in "1000-2000@1|".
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

// A text to read and what Rows must return for it, shared by the SubRip, WebVTT and ASS tables. An
// empty rows list means that neither a cue nor a bad block may come out.
struct Case {
  const char* name;
  std::string text;
  std::vector<std::string> rows;
};

TEST(SubRipTest, Blocks) {
  // Times must fit a signed 32-bit count of milliseconds: 596:31:23,647 is 2147483647 and passes,
  // while 999999999 hours are reported with the time quoted as written. The digits after the
  // separator are a fraction of a second, so 100:00:02.5 is 360002500, the .5 being worth 500 ms
  // and not 5. An out-of-range message names the line of the times, while its entry keeps the
  // first line of the block, hence both 2 and 1 in one row.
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
      {"times without milliseconds",
       "1\n00:00:01 --> 00:00:02\nHello\n\n2\n00:00:03 --> 00:00:04\nWorld\n",
       {"1000-2000@1|Hello", "3000-4000@5|World"}},
      {"cue numbers that are not plain digits",
       "-1\n00:00:01,000 --> 00:00:02,000\nA\n\n1.1\n00:00:03,000 --> 00:00:04,000\nB\n",
       {"1000-2000@1|A", "3000-4000@5|B"}},
      {"a stray line between blocks: reported, and the next block plays",
       "1\n00:00:01,000 --> 00:00:02,000\nHello\n\nSubtitles by someone\n2\n"
       "00:00:03,000 --> 00:00:04,000\nWorld\n",
       {"1000-2000@1|Hello", "!5: 'Subtitles by someone' is not a valid cue time line.",
        "3000-4000@6|World"}},
      {"stray lines up to a block without a number",
       "1\n00:00:01,000 --> 00:00:02,000\nA\n\nx\ny\n00:00:03,000 --> 00:00:04,000\nB\n",
       {"1000-2000@1|A", "!5: 'x' is not a valid cue time line.", "3000-4000@6|B"}},
      {"a time past what a cue can reach, named as written",
       "1\n999999999:00:00,000 --> 999999999:00:01,000\nA\n\n"
       "2\n00:00:01,000 --> 99999999999:00:00\nB\n\n3\n00:00:05,000 --> 00:00:06,000\nC\n",
       {"!1: The time '999999999:00:00,000' on line 2 is out of range.",
        "!5: The time '99999999999:00:00' on line 6 is out of range.", "5000-6000@9|C"}},
      {"the longest time a cue can reach",
       "1\n596:31:23,646 --> 596:31:23,647\nA\n", {"2147483646-2147483647@1|A"}},
      {"an end before the start is read as written",
       "1\n00:00:05,000 --> 00:00:04,000\nA\n", {"5000-4000@1|A"}},
      {"a line of spaces ends the text; what follows is stray",
       "1\n00:00:01,000 --> 00:00:02,000\nA  \nB\t\n \t\nC\n",
       {"1000-2000@1|A\rB", "!6: 'C' is not a valid cue time line."}},
      {"a number alone at the end",
       "1\r\n10:00:01,000 --> 10:00:02,000\r\nA\r\n\r\n2",
       {"36001000-36002000@1|A", "!5: '' is not a valid cue time line."}},
      {"ten hour digits, past the longest time",
       "1\n1234567890:00:00,000 --> 00:00:01,000\nA\n",
       {"!1: The time '1234567890:00:00,000' on line 2 is out of range."}},
  };
  // EXPECT rather than ASSERT, so one failing case does not hide those after it.
  for (const Case& c : cases) EXPECT_EQ(Rows(ReadSubRip(c.text)), c.rows) << c.name;
}

TEST(WebVttTest, Blocks) {
  // A '<' that comes from an entity must not open a tag. If entities were decoded before the tags
  // are removed, the '<' of "<3" would swallow everything up to the end of the timestamp behind
  // it. An unclosed tag drops the rest of the text, later lines included, so "Seen " keeps its
  // trailing space.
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
      {"a line holding the arrow ends the cue before it",
       "WEBVTT\n\n00:01.000 --> 00:02.000\nOne\n00:03.000 --> 00:04.000\nTwo\n",
       {"1000-2000@3|One", "3000-4000@5|Two"}},
      {"the arrow after an identifier and a text line starts the next cue",
       "WEBVTT\n\nid\n00:01.000 --> 00:02.000\nOne\n00:03.000 --> 00:04.000\nTwo\n",
       {"1000-2000@3|One", "3000-4000@6|Two"}},
      {"a cue right under the header line", "WEBVTT\n00:01.000 --> 00:02.000\nOne\n",
       {"1000-2000@2|One"}},
      {"a cue right under a metadata line",
       "WEBVTT\nKind: captions\n00:01.000 --> 00:02.000\nOne\n", {"1000-2000@3|One"}},
      {"settings glued to the end time are ignored",
       "WEBVTT\n\n00:01.000 --> 00:02.000line:90%\nOne\n", {"1000-2000@3|One"}},
      {"timestamps the format forbids make a bad block",
       "WEBVTT\n\n00:00:60.000 --> 00:01:00.000\nA\n\n00:01.00 --> 00:02.000\nB\n\n"
       "00:00:01,000 --> 00:00:02,000\nC\n\n00:01.000\v-->\v00:02.000\nD\n\n"
       "00:05.000 --> 00:06.000\nE\n",
       {"!3: '00:00:60.000 --> 00:01:00.000' is not a valid cue time line.",
        "!6: '00:01.00 --> 00:02.000' is not a valid cue time line.",
        "!9: '00:00:01,000 --> 00:00:02,000' is not a valid cue time line.",
        "!12: '00:01.000\v-->\v00:02.000' is not a valid cue time line.", "5000-6000@15|E"}},
      {"an unterminated tag runs to the end of the text",
       "WEBVTT\n\n00:01.000 --> 00:02.000\nSeen <v It's a blue apple tree!\nline two\n",
       {"1000-2000@3|Seen "}},
      {"a line of spaces does not end a cue",
       "WEBVTT\n\n00:01.000 --> 00:02.000\nOne\n  \nTwo\n", {"1000-2000@3|One\r\rTwo"}},
      {"line endings of every kind, an empty text, '>' without an arrow",
       "WEBVTT\r\n\r\n00:01.000 --> 00:02.000\r\n\r\n00:03.000 --> 00:04.000\rA -> b > c\r"
       "<i>x</i>\r\r\r00:05.000 --> 00:06.000\nC\n<i>d</i>-->e\nF\n",
       {"1000-2000@3|", "3000-4000@5|A -> b > c\rx", "5000-6000@10|C",
        "!12: '<i>d</i>-->e' is not a valid cue time line."}},
      {"a NOTE block ends at a line with the arrow",
       "WEBVTT\n\nNOTE a\nb\n00:01.000 --> 00:02.000\nOne\n", {"1000-2000@5|One"}},
      {"a time past what a cue can reach",
       "WEBVTT\n\n999999999:00:00.000 --> 999999999:00:01.000line:1\nA\n",
       {"!3: The time '999999999:00:00.000' on line 3 is out of range."}},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(ReadWebVtt(c.text)), c.rows) << c.name;
}

TEST(AssTest, DialogueLines) {
  const std::string header =
      "[Script Info]\nTitle: x\nScriptType: v4.00+\n\n[V4+ Styles]\nFormat: Name, Fontname\n"
      "Style: Default,Arial\n\n[Events]\n"
      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
  // The Format line decides which field is which, and Text, being last, takes the remainder with
  // its commas. With Text2, End, Start, Text, the line "x,0:00:02.00,0:00:01.00,A, b" gives the
  // start 1000, the end 2000 and the text "A, b". The case with a hundred commas shows a Format
  // line passed over: had it been used, the result would be a cue from 1000 to 2000 with the text
  // A. The control byte's literal is split because a hex escape would otherwise take the following
  // e as a digit.
  const Case cases[] = {
      {"text with commas, breaks, hard spaces and override blocks",
       header +
           "Dialogue: 0,0:00:04.00,0:00:06.00,Default,,0,0,0,,{\\i1}Well, yes,\\Nno\\nmaybe\\hso\n",
       {"4000-6000@11|Well, yes,\rno\rmaybe so"}},
      {"comments and other lines skipped",
       header + "Comment: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,hidden\n"
                "Dialogue: 0,0:00:03.00,0:00:04.50,Default,,0,0,0,,shown\n",
       {"3000-4500@12|shown"}},
      {"the line's name in any case; near misses are other lines",
       header + "DIALOGUE: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,upper\n"
                "dIaLoGuE:0,0:00:03.00,0:00:04.00,Default,,0,0,0,,mixed\n"
                "Dialogue; 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,semicolon\n"
                "Dialog\x05" "e: 0,0:00:07.00,0:00:08.00,Default,,0,0,0,,control byte\n"
                "Dialogu: 0,0:00:09.00,0:00:10.00,Default,,0,0,0,,short\n",
       {"1000-2000@11|upper", "3000-4000@12|mixed"}},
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
      {"times without a fraction",
       header + "Dialogue: 0,0:00:23,0:00:25,Default,,0,0,0,,No fraction\n",
       {"23000-25000@11|No fraction"}},
      {"a Format line with more columns than any script has is not used",
       "[Events]\nFormat: Start, End" + std::string(100, ',') + " Text\n"
       "Dialogue: 0:00:01.00,0:00:02.00" + std::string(100, ',') + "A\n",
       {"!3: 'Dialogue: 0:00:01.00,0:00:02.00" + std::string(100, ',') +
        "A' is not a valid Dialogue line."}},
      {"Format line in another order",
       "[Events]\nFormat: Text2, End, Start, Text\nDialogue: x,0:00:02.00,0:00:01.00,A, b\n",
       {"1000-2000@3|A, b"}},
      {"a time past what a cue can reach",
       header + "Dialogue: 0,0:00:01.00,999999999:00:00.00,Default,,0,0,0,,A\n",
       {"!11: The time '999999999:00:00.00' on line 11 is out of range."}},
  };
  // Lines outside [Events] expect no rows, so reporting them as bad blocks would fail here as much
  // as reading them as cues.
  for (const Case& c : cases) EXPECT_EQ(Rows(ReadAss(c.text)), c.rows) << c.name;
}

// Every format cuts a cue's text, as written, at the length a MicroDVD line
// is cut to; a cue of one huge line never holds more.
TEST(CueTextTest, CutAtTheLengthOfAMicroDvdLine) {
  const std::string longest(kMaxCueCharacters, 'y');
  // The first 'z' stands right behind the cut, so one in the result means the limit was passed.
  const std::string too_long = longest + std::string(100'000, 'z');
  // A line break counts as one character: kMaxCueCharacters - 2 letters, the break and the a fill
  // the limit, and the b and the third line are cut.
  const std::string two_lines = std::string(kMaxCueCharacters - 2, 'y') + "\nab\ncd";
  const std::string kept_of_two = std::string(kMaxCueCharacters - 2, 'y') + "\ra";
  // The last case puts another é in front. Its result holds kMaxCueCharacters characters but one
  // byte more, as é takes two bytes in UTF-8; a cut by bytes would lose a y. The é at the end lies
  // past the cut.
  const std::string wide = std::string(kMaxCueCharacters + 10, 'y') + "\xC3\xA9";
  // Without a Format line the start and end are the second and third fields and the text is the
  // tenth.
  const std::string ass = "[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,";
  const struct {
    const char* name;
    TimedScript script;
    std::string text;
  } cases[] = {
      {"SubRip", ReadSubRip("1\n00:00:01,000 --> 00:00:02,000\n" + too_long + "\n"), longest},
      {"SubRip, lines", ReadSubRip("1\n00:00:01,000 --> 00:00:02,000\n" + two_lines), kept_of_two},
      {"SubRip, exactly the length", ReadSubRip("00:00:01,000 --> 00:00:02,000\n" + longest),
       longest},
      {"WebVTT", ReadWebVtt("WEBVTT\n\n00:01.000 --> 00:02.000\n" + too_long), longest},
      {"WebVTT, lines", ReadWebVtt("WEBVTT\n\n00:01.000 --> 00:02.000\n" + two_lines),
       kept_of_two},
      {"ASS", ReadAss(ass + too_long), longest},
      {"SubRip, characters not bytes",
       ReadSubRip("00:00:01,000 --> 00:00:02,000\n\xC3\xA9" + wide), "\xC3\xA9" + longest.substr(1)},
  };
  for (const auto& c : cases) {
    // Text(0) needs an entry, so the test stops here when there is none. A count of one also shows
    // that the part cut off did not become an entry of its own.
    ASSERT_EQ(c.script.Count(), 1) << c.name;
    EXPECT_EQ(c.script.Text(0), c.text) << c.name;
  }
}

// Unclosed marks by the million are read in one pass (load_bench times
// them); the text stays as written.
TEST(CueTextTest, UnclosedMarksKeptAsWritten) {
  std::string braces;
  // Each pass opens an override block and no '}' follows anywhere. A closed one would be taken
  // out, as {\an8} is in the SubRip table.
  for (int i = 0; i < 1000; ++i) braces += "{\\";
  const TimedScript subrip = ReadSubRip("1\n00:00:01,000 --> 00:00:02,000\n" + braces + "\n");
  ASSERT_EQ(subrip.Count(), 1);
  EXPECT_EQ(subrip.Text(0), braces);
  const TimedScript ass = ReadAss("[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,,,0,0,0,," +
                                  std::string(2000, '{') + "\n");
  ASSERT_EQ(ass.Count(), 1);
  EXPECT_EQ(ass.Text(0), std::string(2000, '{'));
}

// The table keeps a line as a step from the entry before and a text by its
// size: a long script, bad blocks among the cues and a gap of more lines
// than a step holds read back as written.
TEST(TimedScriptTest, LinesAndTextsOfALongScriptReadBack) {
  // Text and expected rows grow together: each block goes into both, and line moves on by the
  // lines it takes.
  std::string text;
  std::vector<std::string> rows;
  // The line, counted from 1, where the next block begins. Cues take four lines and bad blocks
  // two, so cues 0 to 3 are at 1, 5, 9 and 13, x4 is at 17 and cue 5 at 19.
  int line = 1;
  for (int i = 0; i < 100; ++i) {
    if (i == 70) {
      text += std::string(70'000, '\n');
      line += 70'000;
    }
    const std::string number = std::to_string(i);
    if (i % 9 == 4) {
      // The blank line is needed: without it the stray line would stand right above the next times
      // and pass as that cue's number.
      text += "x" + number + "\n\n";
      rows.push_back("!" + std::to_string(line) + ": 'x" + number +
                     "' is not a valid cue time line.");
      line += 2;
      continue;
    }
    // The removed tags make the kept text shorter than its source, and its size changes as the
    // number grows from "cue 9" to "cue 10".
    text += "00:00:01,000 --> 00:00:02,000\n<i>cue " + number + "</i>\nline two\n\n";
    rows.push_back("1000-2000@" + std::to_string(line) + "|cue " + number + "\rline two");
    line += 4;
  }
  EXPECT_EQ(Rows(ReadSubRip(text)), rows);
}

// An arrow alone does not make SubRip: "{1}{2}A --> B" stays MicroDVD. A time line does, even
// below a stray line or after a block with bad times, but not after three MicroDVD lines. WEBVTTX
// is no header, since the word must end after WEBVTT. MicroDVD is also the answer for an empty
// text.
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
      {"1\n00:00:01 --> 00:00:02\nHello\n", Format::kSubRip},
      {"-1\n00:00:01,000 --> 00:00:02,000\nA\n", Format::kSubRip},
      {"1.1\n00:00:01,000 --> 00:00:02,000\nA\n", Format::kSubRip},
      {"Subtitles by someone\n\n1\n00:00:01,000 --> 00:00:02,000\nA\n", Format::kSubRip},
      {"1\n00:00:0x,000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n",
       Format::kSubRip},
      {"{1}{2}A\n{3}{4}B\n{5}{6}C\n00:00:01,000 --> 00:00:02,000\n", Format::kMicroDvd},
  };
  for (const auto& c : cases) EXPECT_EQ(DetectFormat(c.text), c.format) << c.text;
}

}  // namespace
}  // namespace script
