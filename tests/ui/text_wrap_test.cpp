// How a cue's lines break to fit the overlay's width.
#include "ui/text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Ten pixels a character (a UTF-8 sequence is one character).
int TenPerCharacter(const std::string& line) {
  int characters = 0;
  for (const char c : line) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  return 10 * characters;
}

TEST(WrapLines, BreaksAtSpacesAndCutsWordsWiderThanTheLine) {
  const struct {
    const char* text;
    int width;
    Lines lines;
  } cases[] = {
      {"", 100, {""}},
      {"Hello world", 110, {"Hello world"}},
      {"Two\r\nlines", 100, {"Two", "lines"}},
      {"one two three", 70, {"one two", "three"}},
      {"aaa bbb", 30, {"aaa", "bbb"}},
      {"a\rlong line here", 90, {"a", "long line", "here"}},
      // A word wider than the line alone is cut, and the text goes on after it.
      {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
      {"ab abcdefghij", 40, {"ab", "abcd", "efgh", "ij"}},
      {"abcdefg hi", 40, {"abcd", "efg", "hi"}},
      {"abcdefgh ij", 40, {"abcd", "efgh", "ij"}},
      // Never inside a character; at least one character a line.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 30,
       {"\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}},
      {"abc", 5, {"a", "b", "c"}},
      // Spaces inside a line that fits stay as written.
      {"a  b", 40, {"a  b"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::WrapLines(c.text, c.width, TenPerCharacter), c.lines)
        << '"' << c.text << "\" in " << c.width;
  }
}

// The 127-character line that showed neither of its ends at font 40.
TEST(WrapLines, EveryLineOfALongCueFitsAndNoWordIsLost) {
  std::string text;
  while (text.size() < 127) text += "word" + std::to_string(text.size()) + ' ';
  text.resize(127);
  const Lines lines = ui::WrapLines(text, 300, TenPerCharacter);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(TenPerCharacter(line), 300) << line;
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, text);
}

TEST(WrapRanges, LinesAreRangesOfTheTextWithoutTheBreaksTheyDrop) {
  const std::string text = "ab cd\r\nef";
  const std::vector<ui::TextRange> ranges =
      ui::WrapRanges(text, 20, [&](size_t begin, size_t end) {
        return TenPerCharacter(text.substr(begin, end - begin));
      });
  const std::vector<ui::TextRange> expected{{0, 2}, {3, 5}, {7, 9}};
  EXPECT_EQ(ranges, expected);
}

// Each range measured as a whole: letters of one range may be wider than
// another's (bold beside plain), so a line breaks by its own measure.
TEST(WrapRanges, MeasuresEachCandidateLineAsAWhole) {
  const std::string text = "aaaa BBBB";
  const auto wide_capitals = [&](size_t begin, size_t end) {
    int width = 0;
    for (size_t i = begin; i < end; ++i) width += text[i] >= 'A' && text[i] <= 'Z' ? 20 : 10;
    return width;
  };
  EXPECT_EQ(ui::WrapRanges(text, 130, wide_capitals), (std::vector<ui::TextRange>{{0, 9}}));
  EXPECT_EQ(ui::WrapRanges(text, 120, wide_capitals),
            (std::vector<ui::TextRange>{{0, 4}, {5, 9}}));
}

}  // namespace
