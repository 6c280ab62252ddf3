#pragma once
// The settings file's text as a document: sections of `key = value` lines,
// with its comments, blank lines, unknown sections and keys kept in their
// order, so rewriting the file changes only the values the program sets.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

// Messages for the user about a settings text: each one a line naming what
// was wrong and what the program does instead.
using Notices = std::vector<std::string>;

// Larger than this is no settings file.
inline constexpr size_t kMaxSettingsBytes = size_t{1} << 20;

class IniDocument {
 public:
  // What a text is not, when it is no settings text at all: the reason
  // and, when one line is at fault, its number (from 1).
  struct ParseFailure {
    std::string reason;
    size_t line = 0;
  };
  struct ParseResult;

  // UTF-8 with an optional byte-order mark, lines ending in LF or CR LF.
  // A line is blank, a comment (';' or '#' first), a section "[name]" or
  // "key = value" (spaces around each part dropped). Anything else, a
  // control character, text that is not UTF-8 or more than
  // kMaxSettingsBytes makes the whole text fail. Tolerated, with a notice:
  // a key before any section (kept, never read) and a key given twice in
  // one section (the last one counts).
  static ParseResult Parse(std::string_view text);

  // Names of sections and keys compare without regard to ASCII case.
  // The value of the key's last line in the section (sections given twice
  // count as one).
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Changes the key's value where it stands, or adds it at the end of its
  // section (a missing section is added at the end). Earlier duplicates of
  // the key go. Control characters in `value` become spaces, and spaces at
  // either end go (a read would drop them). Raises base::Failure for a
  // name that cannot be written (empty, a line break, '=' or ']' at the
  // wrong place).
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes every line of the key in the section; false when there was none.
  bool Remove(std::string_view section, std::string_view key);

  // The keys of a section in file order, each once, as first spelled.
  std::vector<std::string> Keys(std::string_view section) const;

  // The document as text: the lines as read (a value that was set is
  // written as "key = value"), in the line ending and with the byte-order
  // mark it was read with (LF and no mark for a new document).
  std::string Text() const;

  friend bool operator==(const IniDocument&, const IniDocument&) = default;

 private:
  enum class Kind { kBlank, kComment, kSection, kKey };
  struct Line {
    Kind kind = Kind::kBlank;
    std::string text;     // the line as written (kept for what is not set)
    std::string section;  // kSection: its name; kKey: the section it is in
    std::string key;      // kKey
    std::string value;    // kKey
    friend bool operator==(const Line&, const Line&) = default;
  };

  // Index of the key's last line in `section`, if any.
  std::optional<size_t> LastKeyLine(std::string_view section, std::string_view key) const;

  std::vector<Line> lines_;
  bool crlf_ = false;
  bool byte_order_mark_ = false;
};

struct IniDocument::ParseResult {
  std::optional<IniDocument> document;  // empty when the text fails
  ParseFailure failure;
  Notices notices;
};

}  // namespace settings
