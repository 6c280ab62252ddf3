// Lines, clock times, tags and the MicroDVD frame-rate line.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "script/cue_times.h"
#include "script/frame_rate_line.h"
#include "script/markup.h"
#include "script/text_lines.h"
#include "script/utf8.h"

namespace script {
namespace {

// Checks the low-level readers that take script text apart, mostly by tables of input and expected
// output. One group walks lines and blocks with LineCursor and compares the fast byte searches
// with plain standard-library scans. Another reads clock times and timing lines, where a false
// result means the line was refused. The rest covers tag removal, the frame-rate line and UTF-8
// helpers. This helper flattens a cursor's walk into "number:line" strings, so one comparison
// checks both the numbering and the splitting.
std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  for (LineCursor c(text); !c.done(); c.Next()) {
    lines.push_back(std::to_string(c.number()) + ":" + std::string(c.line()));
  }
  return lines;
}

// A carriage return followed by a line feed is one break. A break at the very end does not open
// another line, so "\n" holds one empty line while an empty text holds none.
TEST(LineCursorTest, EveryLineEnding) {
  EXPECT_EQ(LinesOf("a\r\nb\rc\nd"), (std::vector<std::string>{"1:a", "2:b", "3:c", "4:d"}));
  EXPECT_EQ(LinesOf("a\r\n\r\n"), (std::vector<std::string>{"1:a", "2:"}));
  EXPECT_EQ(LinesOf("\n"), (std::vector<std::string>{"1:"}));
  EXPECT_EQ(LinesOf(""), (std::vector<std::string>{}));
}

// Trailing spaces are trimmed and lines are joined with a carriage return. A line holding only a
// space counts as blank.
TEST(LineCursorTest, BlockTextStopsAtTheBlankLine) {
  LineCursor lines("one  \r\ntwo\n \nthree");
  EXPECT_EQ(ReadBlockText(lines), "one\rtwo");
  // The cursor is left on the blank line, so the caller must step over it before reading the next
  // block.
  EXPECT_EQ(lines.number(), 3);
  lines.Next();
  EXPECT_EQ(ReadBlockText(lines), "three");
  EXPECT_TRUE(lines.done());
}

TEST(LineCursorTest, StartsAtAnyLineWithItsNumber) {
  const std::string_view text = "a\r\nb\rc\n";
  LineCursor lines(text, 3, 2);
  EXPECT_EQ(lines.line(), "b");
  EXPECT_EQ(lines.number(), 2);
  EXPECT_EQ(lines.offset(), 3u);
  lines.Next();
  EXPECT_EQ(lines.offset(), 5u);
  lines.Next();
  EXPECT_TRUE(lines.done());
  // Once done, the offset is the text's size, here 7, past the last break.
  EXPECT_EQ(lines.offset(), text.size());
  EXPECT_TRUE(LineCursor(text, text.size(), 4).done());
}

TEST(AsciiLowerTest, OnlyAsciiLettersChange) {
  // C3 89 is a capital E with an acute accent. It stays as it is, so lowering never changes bytes
  // outside ASCII.
  EXPECT_EQ(AsciiLower("[EVENTS] Ä\xC3\x89z"), "[events] Ä\xC3\x89z");
}

// Text from bytes chosen to sit next to the line breaks in value, with and
// without the top bit, so that a word-at-a-time search shows any slip.
std::string AwkwardBytes(std::mt19937& random, size_t length) {
  static constexpr char kBytes[] = {'a', '\n', '\r', '\t', '\x0B', '\x0C', '\x0E',
                                    '\x8A', '\x8D', '\xFF', '\0', ' ', '\x2A', '\x2D',
                                    '0',    '9',    '/',    ':'};
  std::string text;
  // The generator's raw output is used because its sequence is fixed by the standard, while the
  // library's distributions may differ between platforms. The same seed therefore gives the same
  // texts everywhere.
  for (size_t i = 0; i < length; ++i) text += kBytes[random() % std::size(kBytes)];
  return text;
}

TEST(TextSearchTest, FindsAndCountsAsAPlainScanDoes) {
  std::mt19937 random(5);
  std::vector<std::string> texts;
  // A single break at every place in and around two words.
  for (size_t length = 0; length <= 24; ++length) {
    for (size_t at = 0; at <= length; ++at) {
      for (const char line_break : {'\n', '\r'}) {
        std::string text(length, 'x');
        // The step where `at` equals `length` leaves the text without a break, which covers the
        // not-found case at each length.
        if (at < length) text[at] = line_break;
        texts.push_back(text);
      }
    }
  }
  for (int i = 0; i < 20000; ++i) texts.push_back(AwkwardBytes(random, random() % 40));
  // Runs of digits shorter and longer than one look, ended by the bytes
  // either side of them.
  for (size_t length = 0; length <= 20; ++length) {
    // The slash and the colon are the bytes just below '0' and just above '9'; B0 is '0' with the
    // top bit set.
    for (const char after : {'/', ':', '\xB0'}) texts.push_back(std::string(length, '5') + after);
    // At least 20 digits in a row, so the count has to stop at its cap of 16.
    texts.push_back(std::string(length, '0') + std::string(20, '9'));
  }
  // Past one and two blocks of 64 bytes, and breaks far apart.
  for (int i = 0; i < 300; ++i) texts.push_back(AwkwardBytes(random, 60 + random() % 150));
  // The places on both sides of each 64-byte boundary, plus the first and last byte.
  for (const size_t at : {0, 63, 64, 65, 127, 128, 199}) {
    std::string text(200, 'y');
    text[at] = '\r';
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const char* const end = text.data() + text.size();
    // One object answers for all the starting points of a text, asked in rising order, so anything
    // it remembers from one question must still be right for the next.
    LineBreaks breaks(text);
    // Runs up to and including the size, so the empty range at the end is searched too.
    for (size_t from = 0; from <= text.size(); ++from) {
      const char* const begin = text.data() + from;
      const char* const expected =
          std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
      ASSERT_EQ(FindLineBreak(begin, end), expected)
          << testing::PrintToString(text) << " from " << from;
      // With no break left, this gives the text's size, whereas FindEither below gives npos as the
      // standard search does.
      ASSERT_EQ(breaks.From(from), static_cast<size_t>(expected - text.data()))
          << testing::PrintToString(text) << " from " << from;
      ASSERT_EQ(FindEither(text, '\t', '\x8A', from),
                std::string_view(text).find_first_of("\t\x8A", from))
          << testing::PrintToString(text) << " from " << from;
      const std::string_view rest = std::string_view(text).substr(from);
      const size_t digits = std::find_if(rest.begin(), rest.end(),
                                         [](char c) { return c < '0' || c > '9'; }) -
                            rest.begin();
      // The count is capped at 16, so a longer run of digits cannot be told from one of exactly
      // 16.
      ASSERT_EQ(LeadingDigitCount(rest), std::min<size_t>(digits, 16))
          << testing::PrintToString(text) << " from " << from;
      ASSERT_EQ(HasAnyOf(rest, '\r', '\t', '\x8A'),
                rest.find_first_of("\r\t\x8A") != std::string_view::npos)
          << testing::PrintToString(text) << " from " << from;
    }
    for (const char byte : {'\n', '\r', '\0', '\x8A'}) {
      // The zero byte is counted like the others, so the search has to go by length and not stop
      // at a terminator.
      const auto expected = static_cast<size_t>(std::count(text.begin(), text.end(), byte));
      EXPECT_EQ(CountByte(text, byte), expected) << testing::PrintToString(text);
    }
  }
}

// Comma and dot both work, and the fraction may be missing. It is read as a decimal: "1:02:03.45"
// is 3600000 + 120000 + 3000 + 450 = 3723450, and digits after the third are dropped, not rounded.
// Minutes and seconds are both required, each of at most two digits.
TEST(ClockTimeTest, Table) {
  const struct {
    const char* text;
    std::optional<int64_t> ms;
  } cases[] = {
      {"00:00:04,000", 4000},      {"00:00:04.000", 4000},  {"1:02:03.45", 3723450},
      {"02:03.456", 123456},       {"123:00:00,000", 442800000},
      {"00:00:01,5", 1500},        {"00:00:01,23456", 1234},
      {"00:00:01", 1000},          {"0:00:23", 23000},
      {"0x:00:01,000", std::nullopt},
      {"00:00:01,", std::nullopt}, {"01,000", std::nullopt},
      {"1:2:3:4.000", std::nullopt}, {"", std::nullopt},
      {"00:100:00,000", std::nullopt}, {"00:00:100,000", std::nullopt},
  };
  for (const auto& c : cases) {
    int64_t ms = -1;
    const bool ok = ReadClockTime(c.text, ms);
    EXPECT_EQ(ok, c.ms.has_value()) << c.text;
    // Both are tested so that a wrong verdict, already reported above, does not lead to reading an
    // empty optional.
    if (ok && c.ms) {
      EXPECT_EQ(ms, *c.ms) << c.text;
    }
  }
}

// Hours of any length read, so that a time no cue can reach is reported
// as out of range rather than as a bad time line.
TEST(ClockTimeTest, HoursPastTheRangeStillRead) {
  // The second value has 20 digits, more than 64 bits can hold. It must still come out above the
  // limit, not wrap round to a small or negative time.
  for (const char* text : {"999999999:00:00,000", "99999999999999999999:00:00,000"}) {
    int64_t ms = 0;
    EXPECT_TRUE(ReadClockTime(text, ms)) << text;
    EXPECT_GT(ms, kMaxCueTimeMs) << text;
  }
}

// WebVTT's own timestamp rules, nothing more lenient.
TEST(VttTimingLineTest, Table) {
  // Minutes and seconds need two digits below 60, and the fraction exactly three after a dot.
  // Hours may be left out or have one digit. Space around the arrow is optional and may be a tab
  // or form feed, but not a vertical tab. What follows the end time is ignored unless it is
  // another digit.
  const struct {
    const char* line;
    std::optional<std::pair<int64_t, int64_t>> times;
  } cases[] = {
      {"00:01.000 --> 00:02.000", std::pair<int64_t, int64_t>{1000, 2000}},
      {"00:00:01.000 --> 00:00:02.500", std::pair<int64_t, int64_t>{1000, 2500}},
      {"123:00:00.000 --> 123:00:01.000", std::pair<int64_t, int64_t>{442800000, 442801000}},
      {"0:00:01.000 --> 0:00:02.000", std::pair<int64_t, int64_t>{1000, 2000}},
      {"60:00.000 --> 61:00.000", std::nullopt},
      {"00:59:59.999 --> 01:00:00.000", std::pair<int64_t, int64_t>{3599999, 3600000}},
      {"09:08:07.654 --> 99:59:59.999", std::pair<int64_t, int64_t>{32887654, 359999999}},
      {"0a:00:01.000 --> 00:00:02.000", std::nullopt},
      {"00:00:01.000 --> 00:00:02.0001", std::nullopt},
      {"00:01.000\t-->\f00:02.000", std::pair<int64_t, int64_t>{1000, 2000}},
      {"00:01.000-->00:02.000", std::pair<int64_t, int64_t>{1000, 2000}},
      {"00:01.000 --> 00:02.000line:90%", std::pair<int64_t, int64_t>{1000, 2000}},
      {"00:01.000 --> 00:02.000 align:start", std::pair<int64_t, int64_t>{1000, 2000}},
      {"00:00:60.000 --> 00:01:00.000", std::nullopt},
      {"00:60:00.000 --> 01:00:00.000", std::nullopt},
      {"00:01.00 --> 00:02.000", std::nullopt},
      {"00:0:01.000 --> 00:00:02.000", std::nullopt},
      {"00:00:01.0000 --> 00:00:02.000", std::nullopt},
      {"00:00:01,000 --> 00:00:02,000", std::nullopt},
      {"00:00:001.000 --> 00:00:002.000", std::nullopt},
      {"00:01.000\v-->\v00:02.000", std::nullopt},
      {"00:01 --> 00:02", std::nullopt},
      {"00:01.000x --> 00:02.000", std::nullopt},
      {"00:01.000 -> 00:02.000", std::nullopt},
      {"00:01.000 -->", std::nullopt},
  };
  for (const auto& c : cases) {
    int64_t start = -1;
    int64_t end = -1;
    const bool ok = ReadVttTimingLine(c.line, start, end);
    EXPECT_EQ(ok, c.times.has_value()) << c.line;
    if (ok && c.times) {
      EXPECT_EQ(std::pair(start, end), *c.times) << c.line;
    }
  }
}

// The looser reader: it takes a comma or a dot, space at either end of the line, and settings
// after the end time, but still needs the full arrow and both times.
TEST(TimingLineTest, Table) {
  int64_t start = 0;
  int64_t end = 0;
  EXPECT_TRUE(ReadTimingLine("00:00:01,000-->00:00:02,000", start, end));
  EXPECT_EQ(end, 2000);
  EXPECT_TRUE(ReadTimingLine(" 00:01.000  -->  00:02.500 align:end ", start, end));
  EXPECT_EQ(start, 1000);
  EXPECT_EQ(end, 2500);
  EXPECT_FALSE(ReadTimingLine("00:00:01,000 -> 00:00:02,000", start, end));
  EXPECT_FALSE(ReadTimingLine("00:00:01,000 -->", start, end));
}

// A closing mark alone does not make a tag: "< b and c >" stays because a space follows the
// opening mark. A brace block goes only if it starts with a backslash, which leaves MicroDVD codes
// in place.
TEST(MarkupTest, TagsRemovedOtherTextKept) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"<i>a</i> <b>b</b> <u>c</u>", "a b c"},
      {"<font face=\"Arial\" color=#ff0000>red</font>", "red"},
      {"{\\an8}top", "top"},
      {"{\\pos(10,20)\\c&H00FF00&}x", "x"},
      {"a < b and c > d", "a < b and c > d"},
      {"<3 love", "<3 love"},
      {"{y:i}MicroDVD style stays", "{y:i}MicroDVD style stays"},
      {"unclosed <i", "unclosed <i"},
      {"<i>two\rlines</i>", "two\rlines"},
      {"{\\an8 never closed", "{\\an8 never closed"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutTags(c.text), c.shown) << c.text;
}

// WebVTT reads every "<" as a tag, to the next ">" or to the end.
TEST(MarkupTest, VttTags) {
  // Entities are left encoded here. Decoded before this step, "&lt;kept&gt;" would look like a tag
  // and vanish.
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"<v Anna>Hi</v> <c.loud>there</c>", "Hi there"},
      {"<00:01.500>now", "now"},
      {"<v It's a blue apple tree!", ""},
      {"before <i", "before "},
      {"a < b", "a "},
      {"<i>two\rlines</i>", "two\rlines"},
      {"&lt;kept&gt;", "&lt;kept&gt;"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutVttTags(c.text), c.shown) << c.text;
}

// Marks that are never closed leave the text as written, in one pass.
TEST(MarkupTest, MarksNeverClosed) {
  std::string braces;
  // Searching to the end anew for each of these 100,000 marks would take about 10^10 steps, so a
  // slip back to that shows as a very slow test.
  for (int i = 0; i < 100'000; ++i) braces += "{\\";
  EXPECT_EQ(WithoutTags(braces), braces);
  const std::string angles(100'000, '<');
  EXPECT_EQ(WithoutTags(angles), angles);
  EXPECT_EQ(WithoutVttTags("x" + angles), "x");
}

// The search behind the tag strippers looks at each byte once however
// many unclosed marks ask, and still finds a mark before an earlier answer.
TEST(NextMarkTest, EachByteSearchedOnce) {
  const std::string text = std::string(50'000, '{') + "}" + std::string(50'000, '{');
  NextMark closing(text, '}');
  // Up to position 50,000 the answer is the single closing brace; from there on it is "none",
  // which has to be remembered as well.
  for (size_t at = 0; at < text.size(); ++at) {
    EXPECT_EQ(closing.From(at), at <= 50'000 ? size_t{50'000} : std::string::npos);
  }
  EXPECT_LE(closing.bytes_searched(), text.size());
  NextMark again(text, '}');
  // Finding nothing from 60,000 says nothing about earlier positions, so the next question, from
  // 10, must search again and not reuse this answer.
  EXPECT_EQ(again.From(60'000), std::string::npos);
  EXPECT_EQ(again.From(10), 50'000u);
}

// Both frame numbers must be 0 or 1 and the rest of the line a bare number above zero and at most
// 200. The rate is returned as written, so a decimal comma stays, while spaces around it are
// removed.
TEST(FrameRateLineTest, Table) {
  const struct {
    const char* line;
    std::optional<std::string> rate;
  } cases[] = {
      {"{1}{1}23.976", "23.976"},
      {"{0}{0}25", "25"},
      {"{1}{1}29,97", "29,97"},
      {"{0}{1}200", "200"},
      {"{1}{1} 24 ", "24"},
      {"{1}{1}Hello", std::nullopt},
      {"{1}{1}", std::nullopt},
      {"{1}{1}0", std::nullopt},
      {"{1}{1}200.5", std::nullopt},
      {"{1}{1}250", std::nullopt},
      {"{1}{1}23.976 fps", std::nullopt},
      {"{2}{2}25", std::nullopt},
      {"{10}{10}25", std::nullopt},
      {"{1}{1}-25", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FrameRateOf(c.line), c.rate) << c.line;
}

TEST(Utf8Test, FirstCharactersNeverCutsACharacter) {
  EXPECT_EQ(FirstCharacters("ab", 5), "ab");
  // The limit counts characters, not bytes: two of them take four bytes here.
  EXPECT_EQ(FirstCharacters("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9");
  EXPECT_EQ(FirstCharacters("a\xF0\x9F\x98\x80" "b", 2), "a\xF0\x9F\x98\x80");
  std::string out;
  // D800 is half of a surrogate pair, which UTF-8 cannot encode, so U+FFFD is written in its
  // place.
  AppendUtf8(out, 0xD800);
  EXPECT_EQ(out, "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace script
