#pragma once
// Reading text line by line: CR LF, a lone CR and a lone LF each end a
// line. One line of look-ahead, and the number of each line (from 1).
#include <cstddef>
#include <string>
#include <string_view>

namespace script {

class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) { Advance(); }

  bool done() const { return !has_line_; }
  // The line ahead (only while not done) and its number.
  std::string_view line() const { return line_; }
  int number() const { return number_; }
  void Next() { Advance(); }

 private:
  void Advance();

  std::string_view text_;
  size_t at_ = 0;
  std::string_view line_;
  int number_ = 0;
  bool has_line_ = false;
};

// The first CR or LF in [begin, end), or end when there is none.
const char* FindLineBreak(const char* begin, const char* end);
// Where `a` or `b` first occurs in `s` from `from` on, or npos: for the
// short lines of a script, a plain loop (find_first_of calls a search of
// the set for every character).
size_t FindEither(std::string_view s, char a, char b, size_t from = 0);
// How many times `byte` occurs in `text`.
size_t CountByte(std::string_view text, char byte);

std::string_view TrimRight(std::string_view s);
std::string_view Trim(std::string_view s);
bool IsBlank(std::string_view s);
// Whole ASCII digits, at least one.
bool IsDigits(std::string_view s);
// A copy with A-Z made a-z and every other byte kept (UTF-8 stays intact
// whatever the C locale is).
std::string AsciiLower(std::string_view s);

// Passes the lines up to the next blank one (or the end).
void SkipBlock(LineCursor& lines);
// The text lines from the cursor up to the next blank one, right-trimmed and
// joined by CR, the line break of a shown cue; the cursor ends on the blank.
std::string ReadBlockText(LineCursor& lines);

}  // namespace script
