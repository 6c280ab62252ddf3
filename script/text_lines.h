#pragma once
// Reading text line by line: CR LF, a lone CR and a lone LF each end a
// line. One line of look-ahead, and the number of each line (from 1).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace script {

// The line breaks of a text, looked up from the left: the CRs and LFs of
// each 64 bytes are found at once, so a line costs a bit lookup, not a
// search of its own.
class LineBreaks {
 public:
  explicit LineBreaks(std::string_view text) : text_(text) {}
  // The first CR or LF at or after `at`, or the text's size.
  size_t From(size_t at) {
    while (at < text_.size()) {
      const size_t block = at & ~size_t{63};
      if (block != block_) {
        block_ = block;
        marks_ = MarksAt(block);
      }
      const uint64_t ahead = marks_ >> (at - block);
      if (ahead != 0) return at + static_cast<size_t>(std::countr_zero(ahead));
      at = block + 64;
    }
    return text_.size();
  }

 private:
  uint64_t MarksAt(size_t block) const;

  std::string_view text_;
  size_t block_ = static_cast<size_t>(-1);
  uint64_t marks_ = 0;
};

class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text), breaks_(text) { Advance(); }
  // On the line that starts at `offset` (a line's start, or the end),
  // which is line `number`.
  LineCursor(std::string_view text, size_t offset, int number)
      : text_(text), breaks_(text), at_(offset), number_(number - 1) {
    Advance();
  }

  bool done() const { return !has_line_; }
  // The line ahead (only while not done) and its number.
  std::string_view line() const { return line_; }
  int number() const { return number_; }
  // Where the line ahead starts (the text's size once done).
  size_t offset() const {
    return has_line_ ? static_cast<size_t>(line_.data() - text_.data()) : text_.size();
  }
  void Next() { Advance(); }

 private:
  void Advance();

  std::string_view text_;
  LineBreaks breaks_;
  size_t at_ = 0;
  std::string_view line_;
  int number_ = 0;
  bool has_line_ = false;
};

// The first CR or LF in [begin, end), or end when there is none.
const char* FindLineBreak(const char* begin, const char* end);
// Past the line break at `at` (CR LF, CR or LF), or end at the end.
inline const char* PastLineBreak(const char* at, const char* end) {
  if (at == end) return end;
  return *at == '\r' && at + 1 < end && at[1] == '\n' ? at + 2 : at + 1;
}
// Where `a` or `b` first occurs in `s` from `from` on, or npos; eight
// bytes at a time (find_first_of searches the set for every character).
size_t FindEither(std::string_view s, char a, char b, size_t from = 0);
// How many ASCII digits `s` starts with, up to 16 (no more are looked at):
// one look at the bytes, where a loop would branch on each.
size_t LeadingDigitCount(std::string_view s);
// Whether `a`, `b` or `c` occurs in `s`, sixteen bytes at a time.
bool HasAnyOf(std::string_view s, char a, char b, char c);
// Bit i set where at[i] is `byte`, for the 64 bytes from `at` (all of
// them readable).
uint64_t ByteMask64(const char* at, char byte);
// How many times `byte` occurs in `text`.
size_t CountByte(std::string_view text, char byte);

std::string_view TrimRight(std::string_view s);
std::string_view Trim(std::string_view s);
// Space, tab, form feed or vertical tab: what trimming removes.
inline bool IsTrimmedSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
// Nothing but trimmed spaces. Decided by the first byte for nearly every
// line, so it is asked inline.
inline bool IsBlank(std::string_view s) {
  for (const char c : s) {
    if (!IsTrimmedSpace(c)) return false;
  }
  return true;
}
// Whole ASCII digits, at least one.
bool IsDigits(std::string_view s);
// A copy with A-Z made a-z and every other byte kept (UTF-8 stays intact
// whatever the C locale is).
std::string AsciiLower(std::string_view s);

// Passes the lines up to the next blank one (or the end).
void SkipBlock(LineCursor& lines);
// A cue's text as written, built line by line: lines right-trimmed and
// joined by CR, the line break of a shown cue, and cut to
// kMaxCueCharacters (bytes past the cut are never copied).
class CueText {
 public:
  void AddLine(std::string_view line);
  std::string Take();
  // The same without a copy, valid until the next change. Clear starts the
  // next text in the same buffer: no allocation per cue.
  std::string_view Finish();
  void Clear();

 private:
  std::string text_;
  bool empty_ = true;
};

// The text CueText gives for `line` alone, without a copy.
std::string_view OneLineCueText(std::string_view line);

// The text lines from the cursor up to the next blank one, as CueText
// joins them; the cursor ends on the blank.
std::string ReadBlockText(LineCursor& lines);
// The same built in `text`, valid until it changes.
std::string_view ReadBlockText(LineCursor& lines, CueText& text);

// The next `mark` in a text at or after a position. Positions asked for
// seldom go back (a search from the left), so each byte is searched about
// once: a text of marks that are never closed costs one pass, not one per
// mark.
class NextMark {
 public:
  NextMark(std::string_view text, char mark) : text_(text), mark_(mark) {}
  // npos when there is none.
  size_t From(size_t at);
  // Bytes looked at so far.
  size_t bytes_searched() const { return bytes_searched_; }

 private:
  std::string_view text_;
  char mark_;
  size_t searched_from_ = std::string_view::npos;  // npos: not searched yet
  size_t found_ = std::string_view::npos;
  size_t bytes_searched_ = 0;
};

}  // namespace script
