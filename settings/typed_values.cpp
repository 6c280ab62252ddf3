/*
 * Turns the strings of an IniDocument section into numbers, switches, colours, names and choices,
 * and back. The reader's methods share one course: a missing key gives the fallback silently, a
 * value that parses is returned, and anything else goes through Reject, which adds a notice,
 * before the fallback is returned. The writer's methods make the text and hand it to
 * IniDocument::Set, which checks the names and may raise base::Failure.
 */
#include "settings/typed_values.h"

#include <algorithm>
#include <charconv>

#include "base/failure.h"

namespace settings {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// Returns 0 to 15, or -1 for any other character; callers must test for that before they calculate
// with it.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = LowerAscii(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A value quoted in a notice: a long one is cut (a notice is one line).
std::string Quoted(std::string_view value) {
  constexpr size_t kLongest = 40;
  if (value.size() <= kLongest) return "'" + std::string(value) + "'";
  // The value is longer than 40 bytes here, so value[cut] exists. If a two-byte character fills
  // bytes 39 and 40, value[40] is its second byte and the cut moves back to 39, leaving the
  // character out whole.
  size_t cut = kLongest;
  // Not inside a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0u) == 0x80u) --cut;
  return "'" + std::string(value.substr(0, cut)) + "...'";
}

// Several words may stand for one value. Only the first of them is listed, the same one that
// WordFor finds, though SectionReader::OneOf accepts the others as well.
std::string Words(std::span<const Choice> choices) {
  std::string words;
  for (size_t i = 0; i < choices.size(); ++i) {
    const bool written = std::none_of(choices.begin(), choices.begin() + static_cast<std::ptrdiff_t>(i),
                                      [&](const Choice& c) { return c.value == choices[i].value; });
    if (!written) continue;
    if (!words.empty()) words += ", ";
    words += choices[i].word;
  }
  return words;
}

// An empty result means that no choice has this value; SectionWriter::OneOf relies on that.
std::string_view WordFor(int value, std::span<const Choice> choices) {
  for (const Choice& choice : choices) {
    if (choice.value == value) return choice.word;
  }
  return {};
}

}  // namespace

std::string ColourText(Colour colour) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (const uint8_t part : {colour.r, colour.g, colour.b}) {
    // The high four bits come first and a zero is written out, so 15 becomes "0f" and the text is
    // seven characters long, as ParseColour demands.
    text += kDigits[part >> 4];
    text += kDigits[part & 0xF];
  }
  return text;
}

std::optional<Colour> ParseColour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  uint8_t parts[3];
  for (size_t i = 0; i < 3; ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    // "#1aF003" gives 1 * 16 + 10 = 26, then 240, then 3. Both digits are known to be 0 to 15
    // here, so the sum fits a byte.
    parts[i] = static_cast<uint8_t>(high * 16 + low);
  }
  return Colour{parts[0], parts[1], parts[2]};
}

std::optional<int64_t> ParseWholeNumber(std::string_view text) {
  // from_chars takes a '-' but no '+', so a plus is removed by hand. Without the second test "+-5"
  // would then pass as -5.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for int64_t sets `error`, and trailing characters leave `end` short of the
  // text's end, so "12px" is refused instead of read as 12.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> ParseYesNo(std::string_view text) {
  for (const std::string_view yes : {"true", "yes", "on", "1"}) {
    if (SameWord(text, yes)) return true;
  }
  for (const std::string_view no : {"false", "no", "off", "0"}) {
    if (SameWord(text, no)) return false;
  }
  return std::nullopt;
}

// Makes one line such as "[window] width: '9x' is not a whole number from 1 to 100; using 80".
// `expected` and `fallback` have to be worded to fit that sentence.
void SectionReader::Reject(std::string_view key, std::string_view value, std::string_view expected,
                           std::string_view fallback) {
  notices_.push_back("[" + section_ + "] " + std::string(key) + ": " + Quoted(value) + " is not " +
                     std::string(expected) + "; using " + std::string(fallback));
}

int SectionReader::WholeNumber(std::string_view key, int fallback, int min, int max) {
  const std::optional<std::string> raw = Raw(key);
  if (!raw) return fallback;
  const std::optional<int64_t> value = ParseWholeNumber(*raw);
  // The range is tested in 64 bits before the cast, so 5000000000 is refused and not cut down to
  // some other int. A number out of range gives the fallback, not the nearest bound.
  if (value && *value >= min && *value <= max) return static_cast<int>(*value);
  Reject(key, *raw,
         "a whole number from " + std::to_string(min) + " to " + std::to_string(max),
         std::to_string(fallback));
  return fallback;
}

bool SectionReader::YesNo(std::string_view key, bool fallback) {
  const std::optional<std::string> raw = Raw(key);
  if (!raw) return fallback;
  if (const std::optional<bool> value = ParseYesNo(*raw)) return *value;
  Reject(key, *raw, "true or false", fallback ? "true" : "false");
  return fallback;
}

Colour SectionReader::ColourValue(std::string_view key, Colour fallback) {
  const std::optional<std::string> raw = Raw(key);
  if (!raw) return fallback;
  if (const std::optional<Colour> value = ParseColour(*raw)) return *value;
  Reject(key, *raw, "a colour written #rrggbb", ColourText(fallback));
  return fallback;
}

std::string SectionReader::Text(std::string_view key, const std::string& fallback) {
  const std::optional<std::string> raw = Raw(key);
  if (!raw) return fallback;
  // A key that is there with nothing after its '=' counts as a wrong value and gets a notice,
  // unlike a missing key.
  if (!raw->empty()) return *raw;
  Reject(key, *raw, "a name", fallback);
  return fallback;
}

int SectionReader::OneOf(std::string_view key, int fallback, std::span<const Choice> choices) {
  const std::optional<std::string> raw = Raw(key);
  if (!raw) return fallback;
  for (const Choice& choice : choices) {
    if (SameWord(*raw, choice.word)) return choice.value;
  }
  // The notice names the fallback by its word, so the fallback should be among `choices`;
  // otherwise the line ends with no word.
  Reject(key, *raw, "one of " + Words(choices), WordFor(fallback, choices));
  return fallback;
}

void SectionWriter::WholeNumber(std::string_view key, int value) {
  document_.Set(section_, key, std::to_string(value));
}

void SectionWriter::YesNo(std::string_view key, bool value) {
  document_.Set(section_, key, value ? "true" : "false");
}

void SectionWriter::ColourValue(std::string_view key, Colour value) {
  document_.Set(section_, key, ColourText(value));
}

void SectionWriter::Text(std::string_view key, std::string_view value) {
  // Set turns control characters into spaces and trims the ends, so the text read back can differ
  // from `value`.
  document_.Set(section_, key, value);
}

void SectionWriter::OneOf(std::string_view key, int value, std::span<const Choice> choices) {
  const std::string_view word = WordFor(value, choices);
  // Raised before Set is called, so the document keeps its old value.
  if (word.empty()) {
    throw base::Failure("No word for the value " + std::to_string(value) + " of the setting '" +
                        std::string(key) + "'.");
  }
  document_.Set(section_, key, word);
}

}  // namespace settings
