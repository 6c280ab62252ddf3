#pragma once
// Typed values of a settings section. A missing key reads as its default;
// a value that is not of its type, or out of its range, also reads as the
// default and leaves one notice naming the section, the key, the value and
// the default: "[cues] size: 'abc' is not a whole number from 1 to 1000;
// using 24".
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/ini_document.h"

namespace settings {

struct Colour {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

// "#rrggbb", lower case.
std::string ColourText(Colour colour);
// "#rrggbb" in either case; nothing else.
std::optional<Colour> ParseColour(std::string_view text);
// Decimal digits with an optional sign; nothing else.
std::optional<int64_t> ParseWholeNumber(std::string_view text);
// true/yes/on/1 and false/no/off/0, in any case.
std::optional<bool> ParseYesNo(std::string_view text);

// A word a key may hold and the value it stands for; the first word of a
// value is the one written.
struct Choice {
  std::string_view word;
  int value;
};

class SectionReader {
 public:
  SectionReader(const IniDocument& document, std::string section, Notices& notices)
      : document_(document), section_(std::move(section)), notices_(notices) {}

  int WholeNumber(std::string_view key, int fallback, int min, int max);
  bool YesNo(std::string_view key, bool fallback);
  Colour ColourValue(std::string_view key, Colour fallback);
  // Any text but an empty one.
  std::string Text(std::string_view key, const std::string& fallback);
  // One of `choices` (the words in any case).
  int OneOf(std::string_view key, int fallback, std::span<const Choice> choices);

  // The key's value as written, when it is there.
  std::optional<std::string> Raw(std::string_view key) const { return document_.Get(section_, key); }
  // Records that the key's `value` is not `expected` and `fallback` is used.
  void Reject(std::string_view key, std::string_view value, std::string_view expected,
              std::string_view fallback);

 private:
  const IniDocument& document_;
  std::string section_;
  Notices& notices_;
};

class SectionWriter {
 public:
  SectionWriter(IniDocument& document, std::string section)
      : document_(document), section_(std::move(section)) {}

  void WholeNumber(std::string_view key, int value);
  void YesNo(std::string_view key, bool value);
  void ColourValue(std::string_view key, Colour value);
  void Text(std::string_view key, std::string_view value);
  // Raises base::Failure when `value` has no word among `choices`.
  void OneOf(std::string_view key, int value, std::span<const Choice> choices);

 private:
  IniDocument& document_;
  std::string section_;
};

}  // namespace settings
