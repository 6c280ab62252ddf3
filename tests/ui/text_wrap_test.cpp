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

}  // namespace
