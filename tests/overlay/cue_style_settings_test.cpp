// The cue style: its defaults are the overlay's look, and the [cues]
// section keeps it (a round trip, bad values read as their defaults with
// one notice each, the section's other keys kept).
#include "overlay/cue_style_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "overlay/cue_style.h"
#include "overlay/form2.h"
#include "ui/application.h"
#include "ui/headless/headless_backend.h"

namespace {

using telvora::CueAlignment;
using telvora::CuePosition;
using telvora::CueStyle;
using telvora::ReadCueStyle;
using telvora::WriteCueStyle;
using settings::IniDocument;
using settings::Notices;

// A text that yields no document becomes an empty one, so a mistake in a test's text shows up as
// default values and not as a parse error.
IniDocument Parsed(const std::string& text) {
  return IniDocument::Parse(text).document.value_or(IniDocument{});
}

// The overlay as it draws today: the default style must describe it.
TEST(CueStyle, DefaultsAreTheOverlaysLook) {
  // The order matters: the application refers to the backend and the overlay to the application,
  // so each must outlive the one declared after it.
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  telvora::TForm2 overlay(app);
  const CueStyle style;
  EXPECT_EQ(overlay.cue_style(), style);
  EXPECT_EQ(overlay.Label2.font().name, style.font_face);
  EXPECT_EQ(overlay.Label2.font().size_pt, style.font_size_pt);
  EXPECT_EQ(overlay.Label2.font().bold, style.bold);
  EXPECT_FALSE(style.italic);
  EXPECT_EQ(overlay.Label2.text_color, style.letter_color);
  // The outline: two copies of the letters, this far up-left and down-right.
  for (const ui::Label* copy : {&overlay.Label1, &overlay.Label3}) {
    EXPECT_EQ(copy->text_color, style.outline_color);
    // The distance is taken without its sign because one copy lies up-left and the other
    // down-right of Label2, by the same amount.
    EXPECT_EQ(std::abs(copy->bounds().left - overlay.Label2.bounds().left), style.outline_width_px);
    EXPECT_EQ(std::abs(copy->bounds().top - overlay.Label2.bounds().top), style.outline_width_px);
  }
  EXPECT_EQ(overlay.Label2.alignment, ui::TextAlign::kCenter);
  EXPECT_EQ(style.alignment, CueAlignment::kCentre);
  // From here on the defaults are checked as plain values, not against a control of the overlay.
  EXPECT_EQ(style.shadow_offset_px, 0);
  EXPECT_EQ(style.box_opacity_percent, 0);
  EXPECT_EQ(style.position, CuePosition::kBottom);
  // No value means the margin is automatic, which the section spells "auto"; it is not the same as
  // 0.
  EXPECT_EQ(style.margin_percent, std::nullopt);
  EXPECT_EQ(style.max_width_percent, 100);
  EXPECT_EQ(style.line_spacing_percent, 100);
  EXPECT_FALSE(style.ignore_script_styling);
}

TEST(CueStyleSettings, NoSectionReadsAsTheDefaultsQuietly) {
  Notices notices;
  EXPECT_EQ(ReadCueStyle(IniDocument{}, notices), CueStyle{});
  // A document with other sections but no [cues] counts as having no style, and a missing key is
  // not worth a notice.
  EXPECT_EQ(ReadCueStyle(Parsed("[panel]\nsize = 3\n"), notices), CueStyle{});
  EXPECT_TRUE(notices.empty());
}

// The whole text is compared, so this pins the order of the keys, their spelling and the form of
// each value. A new field, or another default, has to be changed here as well.
TEST(CueStyleSettings, DefaultsAreWrittenAsTheReadmeListsThem) {
  IniDocument document;
  WriteCueStyle(CueStyle{}, document);
  EXPECT_EQ(document.Text(),
            "[cues]\n"
            "font = Arial\n"
            "size = 24\n"
            "bold = true\n"
            "italic = false\n"
            "colour = #ffff00\n"
            "outline_colour = #000000\n"
            "outline_width = 2\n"
            "shadow_offset = 0\n"
            "shadow_colour = #000000\n"
            "box_colour = #000000\n"
            "box_opacity = 0\n"
            "position = bottom\n"
            "margin = auto\n"
            "width = 100\n"
            "alignment = centre\n"
            "line_spacing = 100\n"
            "ignore_script_styling = false\n");
}

// Every field gets a value other than its default. One that was not written, or not read back,
// would return as its default and break the comparison. A field added to CueStyle needs a line
// here to be covered.
TEST(CueStyleSettings, EveryFieldRoundTripsAndOtherKeysStay) {
  CueStyle style;
  style.font_face = "Noto Sans Mono CJK JP";
  style.font_size_pt = 40;
  style.bold = false;
  style.italic = true;
  style.letter_color = {255, 255, 255};
  style.outline_color = {0, 0, 128};
  style.outline_width_px = 8;
  style.shadow_offset_px = 3;
  style.shadow_color = {16, 16, 16};
  style.box_color = {32, 0, 0};
  style.box_opacity_percent = 60;
  style.position = CuePosition::kTop;
  style.margin_percent = 5;
  style.max_width_percent = 70;
  style.alignment = CueAlignment::kRight;
  style.line_spacing_percent = 120;
  style.ignore_script_styling = true;

  // The section starts with a key the style does not know and with an old size: the first must
  // survive, the second must give way to 40.
  IniDocument document = Parsed("[cues]\nsparkle = lots\nsize = 12\n[panel]\nleft = 4\n");
  WriteCueStyle(style, document);
  Notices notices;
  // Parsing the written text again makes the test cover the file's form, and not only the document
  // in memory.
  const IniDocument again = Parsed(document.Text());
  EXPECT_EQ(ReadCueStyle(again, notices), style);
  EXPECT_TRUE(notices.empty()) << notices.front();
  EXPECT_EQ(again.Get("cues", "sparkle"), "lots");
  EXPECT_EQ(again.Get("panel", "left"), "4");
  // The unknown key also keeps its place at the front; writing the style does not reorder what was
  // there.
  EXPECT_EQ(again.Keys("cues").front(), "sparkle");
}

// Section names, keys and words are matched without regard to case. "Center" is accepted when
// read, though the writer only produces "centre".
TEST(CueStyleSettings, WordsInAnyCaseAndTheOtherSpellingOfCentre) {
  Notices notices;
  const CueStyle style = ReadCueStyle(
      Parsed("[CUES]\nPosition = TOP\nalignment = Center\nmargin = AUTO\ncolour = #FFFFFF\n"),
      notices);
  EXPECT_EQ(style.position, CuePosition::kTop);
  EXPECT_EQ(style.alignment, CueAlignment::kCentre);
  EXPECT_EQ(style.margin_percent, std::nullopt);
  EXPECT_EQ(style.letter_color, (ui::Color{255, 255, 255}));
  EXPECT_TRUE(notices.empty());
}

// One bad entry: the key, the value put in its place, and the complete notice expected, which also
// names the default used instead.
struct BadKey {
  std::string key;
  std::string value;
  std::string notice;
};

class BadCueValues : public ::testing::TestWithParam<BadKey> {};

// The rest of the section still reads: only the bad key takes its default.
TEST_P(BadCueValues, TakeTheirDefaultWithOneNoticeNamingTheKey) {
  const BadKey& c = GetParam();
  // A valid style in which every field differs from its default, so that a single key falling back
  // is visible.
  CueStyle good;
  good.font_face = "DejaVu Sans";
  good.font_size_pt = 30;
  good.bold = false;
  good.italic = true;
  good.letter_color = {1, 2, 3};
  good.outline_color = {4, 5, 6};
  good.outline_width_px = 4;
  good.shadow_offset_px = 2;
  good.shadow_color = {7, 8, 9};
  good.box_color = {10, 11, 12};
  good.box_opacity_percent = 50;
  good.position = CuePosition::kTop;
  good.margin_percent = 10;
  good.max_width_percent = 80;
  good.alignment = CueAlignment::kLeft;
  good.line_spacing_percent = 150;
  good.ignore_script_styling = true;
  IniDocument document;
  WriteCueStyle(good, document);
  // Replaces the good value just written for this key; the other sixteen stay as they are.
  document.Set("cues", c.key, c.value);

  // What the style is with only this key at its default.
  IniDocument without = document;
  // Taking the key out lets the reader itself supply the default, so the test needs no second
  // table of them. For the "size" rows the expected style has 24 pt but still the "DejaVu Sans"
  // set above.
  without.Remove("cues", c.key);
  Notices none;
  const CueStyle expected = ReadCueStyle(without, none);
  // Removing a key the style does not have would change nothing, and the comparison below would
  // then expect the good style. This also stops a row whose good value happens to equal the
  // default.
  ASSERT_NE(expected, good) << c.key << " is not a key of the style";

  Notices notices;
  EXPECT_EQ(ReadCueStyle(document, notices), expected);
  // The whole list is compared, so a second notice, or one about a good key, fails too.
  EXPECT_EQ(notices, (Notices{c.notice}));
}

// Several values sit just past a limit: size 0, outline width 9, shadow offset -1, margin 51.
// Others have the right look but the wrong form, such as "#00000" with a digit too few, "000000"
// without its '#', or "50%" with a unit. A key with a new range needs its notice text changed
// here.
INSTANTIATE_TEST_SUITE_P(
    EveryKey, BadCueValues,
    ::testing::Values(
        BadKey{"font", "", "[cues] font: '' is not a name; using Arial"},
        BadKey{"size", "abc", "[cues] size: 'abc' is not a whole number from 1 to 1000; using 24"},
        BadKey{"size", "0", "[cues] size: '0' is not a whole number from 1 to 1000; using 24"},
        BadKey{"bold", "very", "[cues] bold: 'very' is not true or false; using true"},
        BadKey{"italic", "2", "[cues] italic: '2' is not true or false; using false"},
        BadKey{"colour", "yellow",
               "[cues] colour: 'yellow' is not a colour written #rrggbb; using #ffff00"},
        BadKey{"outline_colour", "#00000",
               "[cues] outline_colour: '#00000' is not a colour written #rrggbb; using #000000"},
        BadKey{"outline_width", "9",
               "[cues] outline_width: '9' is not a whole number from 0 to 8; using 2"},
        BadKey{"shadow_offset", "-1",
               "[cues] shadow_offset: '-1' is not a whole number from 0 to 32; using 0"},
        BadKey{"shadow_colour", "grey",
               "[cues] shadow_colour: 'grey' is not a colour written #rrggbb; using #000000"},
        BadKey{"box_colour", "000000",
               "[cues] box_colour: '000000' is not a colour written #rrggbb; using #000000"},
        BadKey{"box_opacity", "50%",
               "[cues] box_opacity: '50%' is not a whole number from 0 to 100; using 0"},
        BadKey{"position", "middle",
               "[cues] position: 'middle' is not one of bottom, top; using bottom"},
        BadKey{"margin", "51",
               "[cues] margin: '51' is not auto or a whole number from 0 to 50; using auto"},
        BadKey{"margin", "", "[cues] margin: '' is not auto or a whole number from 0 to 50; using auto"},
        BadKey{"width", "5", "[cues] width: '5' is not a whole number from 10 to 100; using 100"},
        BadKey{"alignment", "justify",
               "[cues] alignment: 'justify' is not one of centre, left, right; using centre"},
        BadKey{"line_spacing", "1.5",
               "[cues] line_spacing: '1.5' is not a whole number from 50 to 300; using 100"},
        BadKey{"ignore_script_styling", "sometimes",
               "[cues] ignore_script_styling: 'sometimes' is not true or false; using false"}),
    [](const ::testing::TestParamInfo<BadKey>& param_info) {
      // The index keeps the names unique, which GoogleTest requires: "size" and "margin" have two
      // rows each and become size_1, size_2, margin_13 and margin_14.
      return param_info.param.key + "_" + std::to_string(param_info.index);
    });

}  // namespace
