// Typed values of a section: what each type accepts, and a bad value read
// as its default with exactly one notice naming the key.
#include "settings/typed_values.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"

namespace {

using settings::Colour;
using settings::IniDocument;
using settings::Notices;
using settings::SectionReader;

enum class Side { kBottom, kTop };
// Two names share kTop. The tests expect "up" to be read as kTop, while writing kTop gives "top"
// and a notice offers just "bottom, top".
constexpr settings::Choice kSides[] = {
    {"bottom", static_cast<int>(Side::kBottom)},
    {"top", static_cast<int>(Side::kTop)},
    {"up", static_cast<int>(Side::kTop)},
};

IniDocument WithValue(const std::string& key, const std::string& value) {
  IniDocument document;
  document.Set("cues", key, value);
  return document;
}

TEST(TypedValues, ColoursAreHashAndSixHexDigits) {
  EXPECT_EQ(settings::ParseColour("#ffff00"), (Colour{255, 255, 0}));
  EXPECT_EQ(settings::ParseColour("#A0b1C2"), (Colour{0xA0, 0xB1, 0xC2}));
  // Each text breaks the form in its own way: no '#', three, five or seven digits, a 'g' that is
  // not hexadecimal, a colour's name, nothing at all, and a space after the '#'.
  for (const char* bad : {"ffff00", "#fff", "#ffff0", "#ffff000", "#gg0000", "yellow", "", "# ff00"}) {
    EXPECT_EQ(settings::ParseColour(bad), std::nullopt) << bad;
  }
  // Writing gives lower case and two digits per channel: 8 becomes "08" and 0xAB becomes "ab",
  // although parsing takes capitals as well.
  EXPECT_EQ(settings::ColourText({255, 8, 0xAB}), "#ff08ab");
}

TEST(TypedValues, WholeNumbersAndYesNo) {
  EXPECT_EQ(settings::ParseWholeNumber("24"), 24);
  EXPECT_EQ(settings::ParseWholeNumber("+7"), 7);
  EXPECT_EQ(settings::ParseWholeNumber("-3"), -3);
  // After at most one sign the text must be digits to its end, so a unit, a fraction, a hex prefix
  // or a leading space fails. The long run of nines does not fit a 64-bit integer, and must give
  // nothing instead of a wrapped number.
  for (const char* bad : {"", "+", "-", "+-3", "2.5", "24pt", "0x10", " 4", "99999999999999999999"}) {
    EXPECT_EQ(settings::ParseWholeNumber(bad), std::nullopt) << bad;
  }
  for (const char* yes : {"true", "Yes", "ON", "1"}) EXPECT_EQ(settings::ParseYesNo(yes), true);
  for (const char* no : {"false", "no", "Off", "0"}) EXPECT_EQ(settings::ParseYesNo(no), false);
  EXPECT_EQ(settings::ParseYesNo("maybe"), std::nullopt);
}

// An absent key is no mistake: the default passed to the call comes back and the notices stay
// empty, unlike a key that is present with a bad value.
TEST(TypedValues, MissingKeysReadAsDefaultsWithoutNotices) {
  const IniDocument empty;
  Notices notices;
  SectionReader cues(empty, "cues", notices);
  EXPECT_EQ(cues.WholeNumber("size", 24, 1, 1000), 24);
  EXPECT_TRUE(cues.YesNo("bold", true));
  EXPECT_EQ(cues.ColourValue("colour", {255, 255, 0}), (Colour{255, 255, 0}));
  EXPECT_EQ(cues.Text("font", "Arial"), "Arial");
  EXPECT_EQ(cues.OneOf("position", static_cast<int>(Side::kBottom), kSides),
            static_cast<int>(Side::kBottom));
  EXPECT_TRUE(notices.empty());
}

TEST(TypedValues, GoodValuesRead) {
  // Both readers below append to this one list, so the single check at the end covers them
  // together. Each default (24, bottom) differs from the expected value, so falling back to it
  // would show.
  Notices notices;
  {
    const IniDocument document = WithValue("size", "+30");
    EXPECT_EQ(SectionReader(document, "cues", notices).WholeNumber("size", 24, 1, 1000), 30);
  }
  {
    const IniDocument document = WithValue("position", "UP");
    EXPECT_EQ(SectionReader(document, "cues", notices)
                  .OneOf("position", static_cast<int>(Side::kBottom), kSides),
              static_cast<int>(Side::kTop));
  }
  EXPECT_TRUE(notices.empty());
}

// One row of the table: the key also selects which typed read is tried, and the notice is the
// complete expected text.
struct BadValue {
  std::string key;
  std::string value;
  std::string notice;
};

class BadValues : public ::testing::TestWithParam<BadValue> {};

// The default and range passed in each branch have to agree with the row's notice: "from 1 to
// 1000; using 24" holds just because size is read with 24, 1 and 1000.
TEST_P(BadValues, ReadAsTheDefaultWithOneNotice) {
  const BadValue& c = GetParam();
  const IniDocument document = WithValue(c.key, c.value);
  Notices notices;
  SectionReader cues(document, "cues", notices);
  if (c.key == "size") {
    EXPECT_EQ(cues.WholeNumber("size", 24, 1, 1000), 24);
  } else if (c.key == "bold") {
    EXPECT_TRUE(cues.YesNo("bold", true));
  } else if (c.key == "colour") {
    EXPECT_EQ(cues.ColourValue("colour", {255, 255, 0}), (Colour{255, 255, 0}));
  } else if (c.key == "font") {
    EXPECT_EQ(cues.Text("font", "Arial"), "Arial");
  } else {
    // Any key not named above is read as a choice, so a row for another type needs its own branch
    // first.
    EXPECT_EQ(cues.OneOf(c.key, static_cast<int>(Side::kBottom), kSides),
              static_cast<int>(Side::kBottom));
  }
  // Comparing with a list of one fails on a missing notice, a second one, or different words.
  EXPECT_EQ(notices, (Notices{c.notice}));
}

// The sizes 0 and 1001 lie just outside the range 1 to 1000. A value of 100 nines is quoted as its
// first 40 characters and "...", which keeps a notice short whatever the file holds.
INSTANTIATE_TEST_SUITE_P(
    Table, BadValues,
    ::testing::Values(
        BadValue{"size", "abc", "[cues] size: 'abc' is not a whole number from 1 to 1000; using 24"},
        BadValue{"size", "0", "[cues] size: '0' is not a whole number from 1 to 1000; using 24"},
        BadValue{"size", "1001", "[cues] size: '1001' is not a whole number from 1 to 1000; using 24"},
        BadValue{"size", "24.5", "[cues] size: '24.5' is not a whole number from 1 to 1000; using 24"},
        BadValue{"size", std::string(100, '9'),
                 "[cues] size: '" + std::string(40, '9') +
                     "...' is not a whole number from 1 to 1000; using 24"},
        BadValue{"bold", "maybe", "[cues] bold: 'maybe' is not true or false; using true"},
        BadValue{"colour", "yellow",
                 "[cues] colour: 'yellow' is not a colour written #rrggbb; using #ffff00"},
        BadValue{"colour", "#ff00", "[cues] colour: '#ff00' is not a colour written #rrggbb; using #ffff00"},
        BadValue{"font", "", "[cues] font: '' is not a name; using Arial"},
        BadValue{"position", "middle",
                 "[cues] position: 'middle' is not one of bottom, top; using bottom"}));

TEST(TypedValues, WrittenValuesReadBack) {
  IniDocument document;
  settings::SectionWriter writer(document, "cues");
  writer.WholeNumber("size", -5);
  writer.YesNo("bold", false);
  writer.ColourValue("colour", {1, 2, 3});
  writer.Text("font", "Noto Sans CJK JP");
  writer.OneOf("position", static_cast<int>(Side::kTop), kSides);
  // No entry of kSides has the value 7, so the writer throws. The text check that follows still
  // expects "position = top", so the failed call must leave the earlier value alone.
  EXPECT_THROW(writer.OneOf("position", 7, kSides), base::Failure);
  EXPECT_EQ(document.Text(),
            "[cues]\nsize = -5\nbold = false\ncolour = #010203\nfont = Noto Sans CJK JP\n"
            "position = top\n");
  Notices notices;
  SectionReader reader(document, "cues", notices);
  // These defaults differ from what was written, so a read that fell back would fail. The range
  // has to include -5, or the value would be refused with a notice.
  EXPECT_EQ(reader.WholeNumber("size", 0, -10, 10), -5);
  EXPECT_FALSE(reader.YesNo("bold", true));
  EXPECT_EQ(reader.ColourValue("colour", {}), (Colour{1, 2, 3}));
  EXPECT_EQ(reader.Text("font", ""), "Noto Sans CJK JP");
  EXPECT_TRUE(notices.empty());
}

}  // namespace
