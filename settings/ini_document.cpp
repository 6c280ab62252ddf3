/*
 * Reads an INI text into a list of lines, answers lookups on it, edits it and writes it back.
 * Parse checks the size and that the text is readable UTF-8, then gives each line a kind and
 * stores its wording beside the section, key and value found in it. Lookups and edits go by those
 * parts, while Text only joins the stored wordings, so an edit has to change both. Names are
 * matched through SameName or Lowered, which must fold case alike, or Parse would report other
 * duplicates than the lookups find.
 */
#include "settings/ini_document.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "base/failure.h"

namespace settings {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kSpaces = " \t";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kSpaces);
  return text.substr(first, last - first + 1);
}

// Folds ASCII letters only, whatever the locale, so the bytes of other UTF-8 characters pass
// through unchanged.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view name) {
  std::string lowered(name);
  for (char& c : lowered) c = LowerAscii(c);
  return lowered;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Tab is let through because kSpaces counts it as a space. CR and LF are control characters here,
// so a caller that allows line ends must deal with them first, as FirstNonText does.
bool IsControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// Length of the UTF-8 sequence at `at`, or 0 when it is not one (an
// overlong form, a surrogate, beyond U+10FFFF, cut short).
size_t Utf8SequenceLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint32_t code = 0;
  // Bytes 80 to BF only continue a sequence, C0 and C1 could only start overlong forms, and leads
  // above F4 would go beyond U+10FFFF; all of them end in the 0 below.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  // Has to come before the loop, which would otherwise read past the end of a sequence cut short.
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
    // Each following byte adds six bits: for E2 82 AC the code goes from 2 to 0x82 and then to
    // 0x20AC.
    code = (code << 6) | (byte(at + i) & 0x3Fu);
  }
  // Indexed by length; the first two entries only fill the places of lengths that never get here.
  // E0 80 80 gives code 0, which is below 0x800, and is refused as overlong.
  constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF) return 0;
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  return length;
}

// The first line (from 1) holding a byte that is not text, with why.
std::optional<IniDocument::ParseFailure> FirstNonText(std::string_view text) {
  size_t line = 1;
  for (size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == '\n') {
      ++line;
      ++at;
      continue;
    }
    // Only a CR directly before an LF passes. One anywhere else, even as the last byte of the
    // text, falls through to IsControl and is refused.
    if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      ++at;
      continue;
    }
    if (IsControl(c)) return IniDocument::ParseFailure{"a control character (binary data?)", line};
    const size_t length = Utf8SequenceLength(text, at);
    if (length == 0) return IniDocument::ParseFailure{"text that is not UTF-8", line};
    at += length;
  }
  return std::nullopt;
}

std::string LineNumber(size_t line) { return "line " + std::to_string(line); }

// Why `name` cannot be written as a section's or a key's name, or "".
std::string BadName(std::string_view name, bool section) {
  if (name.empty()) return "an empty name";
  if (Trimmed(name) != name) return "spaces at either end";
  for (const char c : name) {
    if (IsControl(static_cast<unsigned char>(c))) return "a control character";
  }
  // Parse cuts a key at its first '=' and refuses a heading with a ']' inside the name, so such a
  // name would not be read back as it was given.
  if (section && name.find(']') != std::string_view::npos) return "a ']'";
  if (!section && name.find('=') != std::string_view::npos) return "a '='";
  // Parse looks at the first character before it looks for '=', and would take such a line for a
  // heading or a comment.
  if (!section && (name.front() == '[' || name.front() == ';' || name.front() == '#')) {
    return "a '" + std::string(1, name.front()) + "' first";
  }
  return {};
}

}  // namespace

// The document is built in a local and handed over only at the end, so a failure at any line
// leaves `document` empty. Notices gathered up to that line stay in the result.
IniDocument::ParseResult IniDocument::Parse(std::string_view text) {
  ParseResult result;
  if (text.size() > kMaxSettingsBytes) {
    result.failure = {"larger than " + std::to_string(kMaxSettingsBytes / 1024) + " KiB", 0};
    return result;
  }
  IniDocument document;
  // The mark must go before the lines are read. It is valid UTF-8, so it would pass FirstNonText
  // and stick to the first line, and a "[name]" there would no longer begin with '['.
  if (text.starts_with(kByteOrderMark)) {
    document.byte_order_mark_ = true;
    text.remove_prefix(kByteOrderMark.size());
  }
  if (const std::optional<ParseFailure> failure = FirstNonText(text)) {
    result.failure = *failure;
    return result;
  }
  // The first line break decides for the whole document, so a text with mixed endings is written
  // back with one kind.
  const size_t first_break = text.find('\n');
  document.crlf_ = first_break != std::string_view::npos && first_break > 0 &&
                   text[first_break - 1] == '\r';

  std::string section;
  // Where each section's keys were last given (lower-case "section\0key"),
  // for duplicates; a section given again continues the first.
  std::map<std::string, size_t> last_given;
  size_t number = 0;
  // A line break at the end of the text opens no further blank line: for an 'a' and an LF, `start`
  // is 2 after the first line, which is the size, and the loop ends.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    Line line;
    line.text = std::string(raw);
    const std::string_view content = Trimmed(raw);
    if (content.empty()) {
      line.kind = Kind::kBlank;
    } else if (content.front() == ';' || content.front() == '#') {
      line.kind = Kind::kComment;
    } else if (content.front() == '[') {
      // The ']' is looked for first so that a lone '[' never reaches the substr, where size() - 2
      // would wrap around. "[ a ]" gives the name "a"; "[a] ; note" does not end in ']' and fails.
      const std::string_view name =
          content.ends_with(']') ? Trimmed(content.substr(1, content.size() - 2)) : "";
      if (name.empty() || name.find(']') != std::string_view::npos) {
        result.failure = {"'[' starts no section name \"[name]\"", number};
        return result;
      }
      line.kind = Kind::kSection;
      line.section = section = std::string(name);
    } else {
      // Only the first '=' splits the line: "a = b = c" is the key "a" with the value "b = c". A
      // ';' further on belongs to the value.
      const size_t equals = content.find('=');
      if (equals == std::string_view::npos) {
        result.failure = {"neither a section, a \"key = value\" nor a comment", number};
        return result;
      }
      const std::string_view key = Trimmed(content.substr(0, equals));
      if (key.empty()) {
        result.failure = {"a value without a key", number};
        return result;
      }
      line.kind = Kind::kKey;
      line.section = section;
      line.key = std::string(key);
      line.value = std::string(Trimmed(content.substr(equals + 1)));
      if (section.empty()) {
        result.notices.push_back(LineNumber(number) + ": '" + line.key +
                                 "' is outside any section; it is kept but not used");
      } else {
        // FirstNonText has refused NUL characters, so none can occur in a name, and two different
        // pairs of section and key never share an entry.
        const auto [given, first] = last_given.try_emplace(Lowered(section) + '\0' + Lowered(key),
                                                           number);
        if (!first) {
          result.notices.push_back("[" + section + "] " + line.key + " is given twice (" +
                                   LineNumber(given->second) + " and " + LineNumber(number) +
                                   "); the last one counts");
          given->second = number;
        }
      }
    }
    document.lines_.push_back(std::move(line));
  }
  result.document = std::move(document);
  return result;
}

// Searches from the end, so that the last of several lines wins, as the notice in Parse tells the
// user.
std::optional<size_t> IniDocument::LastKeyLine(std::string_view section,
                                               std::string_view key) const {
  for (size_t i = lines_.size(); i-- > 0;) {
    const Line& line = lines_[i];
    if (line.kind == Kind::kKey && SameName(line.section, section) && SameName(line.key, key)) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  if (const std::optional<size_t> at = LastKeyLine(section, key)) return lines_[*at].value;
  return std::nullopt;
}

// Both names are checked before anything changes, so a Failure leaves the document as it was.
void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (const std::string why = BadName(section, true); !why.empty()) {
    throw base::Failure("The settings section '" + std::string(section) + "' has " + why + ".");
  }
  if (const std::string why = BadName(key, false); !why.empty()) {
    throw base::Failure("The settings key '" + std::string(key) + "' has " + why + ".");
  }
  std::string clean(value);
  // A line break left in the value would end the line early, and the rest would be read as a line
  // of its own.
  for (char& c : clean) {
    if (IsControl(static_cast<unsigned char>(c))) c = ' ';
  }
  clean = std::string(Trimmed(clean));

  if (const std::optional<size_t> at = LastKeyLine(section, key)) {
    Line& line = lines_[*at];
    // An equal value leaves the line's text alone, with the spacing it has in the file.
    if (line.value != clean) {
      line.value = clean;
      line.text = line.key + " = " + clean;
    }
    // Earlier lines of the same key would only confuse the next reader.
    for (size_t i = *at; i-- > 0;) {
      if (lines_[i].kind == Kind::kKey && SameName(lines_[i].section, section) &&
          SameName(lines_[i].key, key)) {
        // Going downwards keeps the loop right: an erase moves only the lines after `i`, which are
        // done with. It also shifts the line that `line` refers to, so `line` must not be used
        // from here on.
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    return;
  }
  Line line;
  line.kind = Kind::kKey;
  line.section = std::string(section);
  line.key = std::string(key);
  line.value = clean;
  line.text = line.key + " = " + clean;

  // After the section's last key (or its heading), before the blank lines
  // and comments that lead into the next section.
  std::optional<size_t> after;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& existing = lines_[i];
    // With the lines "[a]", "x = 1", "" and "[b]", a new key for section a finds `after` at 1 and
    // goes in at index 2, ahead of the blank line. When a section is given twice, its last part
    // gets the key.
    if ((existing.kind == Kind::kSection || existing.kind == Kind::kKey) &&
        SameName(existing.section, section)) {
      after = i;
    }
  }
  if (after) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*after + 1), std::move(line));
    return;
  }
  // A default Line is a blank one. It sets the new heading apart, unless a blank line is there
  // already or the document is empty.
  if (!lines_.empty() && lines_.back().kind != Kind::kBlank) lines_.push_back({});
  Line heading;
  heading.kind = Kind::kSection;
  heading.section = std::string(section);
  heading.text = "[" + heading.section + "]";
  lines_.push_back(std::move(heading));
  lines_.push_back(std::move(line));
}

// All the lines must go, since an earlier duplicate would otherwise come to count. The heading
// stays, even with no key left under it.
bool IniDocument::Remove(std::string_view section, std::string_view key) {
  return std::erase_if(lines_, [&](const Line& line) {
           return line.kind == Kind::kKey && SameName(line.section, section) &&
                  SameName(line.key, key);
         }) > 0;
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  for (const Line& line : lines_) {
    if (line.kind != Kind::kKey || !SameName(line.section, section)) continue;
    if (std::none_of(keys.begin(), keys.end(),
                     [&](const std::string& k) { return SameName(k, line.key); })) {
      keys.push_back(line.key);
    }
  }
  return keys;
}

std::string IniDocument::Text() const {
  const std::string_view line_end = crlf_ ? "\r\n" : "\n";
  std::string text = byte_order_mark_ ? std::string(kByteOrderMark) : std::string();
  for (const Line& line : lines_) {
    text += line.text;
    // A last line that was read without a line end gets one too.
    text += line_end;
  }
  return text;
}

}  // namespace settings
