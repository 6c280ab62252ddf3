// The styled cue's layout on the strip: wrapping at the maximum width,
// alignment, line spacing, the box, and the strip's place by its margin.
#include "overlay/cue_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using telvora::CueAlignment;
using telvora::CuePosition;
using telvora::CueStyle;
using ui::Rect;

// Ten pixels a character, as a fixed-width face would measure.
int TenEach(const std::string& line) { return 10 * static_cast<int>(line.size()); }

std::vector<std::string> Texts(const telvora::CueLayout& layout) {
  std::vector<std::string> texts;
  for (const auto& line : layout.lines) texts.push_back(line.text);
  return texts;
}

// The classic look survives a new size, edge or margin, but a change to any field in the list
// below ends it.
TEST(CueLayoutTest, OnlySizeAndPlaceKeepTheClassicLook) {
  CueStyle style;
  EXPECT_TRUE(telvora::IsClassicLook(style));
  style.font_size_pt = 40;
  style.position = CuePosition::kTop;
  style.margin_percent = 5;
  EXPECT_TRUE(telvora::IsClassicLook(style));
  // Each call starts from a fresh default style, so a failure points at the one field the lambda
  // set.
  const auto changed = [](auto change) {
    CueStyle s;
    change(s);
    return telvora::IsClassicLook(s);
  };
  EXPECT_FALSE(changed([](CueStyle& s) { s.outline_width_px = 4; }));
  EXPECT_FALSE(changed([](CueStyle& s) { s.font_face = "DejaVu Serif"; }));
  EXPECT_FALSE(changed([](CueStyle& s) { s.italic = true; }));
  EXPECT_FALSE(changed([](CueStyle& s) { s.letter_color = ui::colors::kWhite; }));
  EXPECT_FALSE(changed([](CueStyle& s) { s.box_opacity_percent = 50; }));
  EXPECT_FALSE(changed([](CueStyle& s) { s.max_width_percent = 60; }));
  EXPECT_FALSE(changed([](CueStyle& s) { s.line_spacing_percent = 150; }));
}

// With ten pixels a character, the line width in pixels divided by ten and rounded down is the
// number of characters that fit.
TEST(CueLayoutTest, WrapsAtTheMaximumWidthLessTheOutline) {
  CueStyle style;
  style.outline_width_px = 4;
  // 50 % of a 1000 px monitor: a 500 px column, 12 px in from each side.
  style.max_width_percent = 50;
  const auto layout = telvora::LayOutStyledCue(style, "aaaa bbbb cccc dddd eeee fffff gggg", 980,
                                               1000, 30, TenEach);
  // 476 px a line: 47 characters; "aaaa ... eeee" is 24 characters.
  EXPECT_EQ(Texts(layout), (std::vector<std::string>{"aaaa bbbb cccc dddd eeee fffff gggg"}));

  style.max_width_percent = 20;  // 200 px: 176 px, 17 characters
  const auto narrow = telvora::LayOutStyledCue(style, "aaaa bbbb cccc dddd eeee fffff gggg", 980,
                                               1000, 30, TenEach);
  // "aaaa bbbb cccc" takes 140 px, and " dddd" would bring it to 190, over the 176 allowed. The
  // second line is 150 px and would reach 200 with " gggg".
  EXPECT_EQ(Texts(narrow),
            (std::vector<std::string>{"aaaa bbbb cccc", "dddd eeee fffff", "gggg"}));
  for (const auto& line : narrow.lines) {
    // The 200 px column is centred in the 980 px strip, so it starts at (980 - 200) / 2 = 390. The
    // maximum width is a share of the monitor's 1000 px, not of the strip's 980.
    EXPECT_EQ(line.box.left, 390 + 12);
    EXPECT_EQ(line.box.width, 176);
    EXPECT_LE(line.letters.width, 176) << line.text;
  }
  // A word wider than the line on its own is cut; no other is.
  const auto cut = telvora::LayOutStyledCue(style, "ab abcdefghijklmnopqrstuvwxyz", 980, 1000, 30,
                                            TenEach);
  // The long word starts on a line of its own after "ab", and is then cut at 17 letters, leaving 9
  // for the last line.
  EXPECT_EQ(Texts(cut), (std::vector<std::string>{"ab", "abcdefghijklmnopq", "rstuvwxyz"}));
}

// The column is inset by 10 px here, with an outline of 2, against 12 px with an outline of 4 in
// the wrapping test: 8 px plus the outline on each side. That leaves 380 of 400 px, and "abc" is
// 30 px wide, so its left edge is 10, 185 or 360.
TEST(CueLayoutTest, AlignsTheLettersInTheColumn) {
  const struct {
    CueAlignment alignment;
    int left;
  } cases[] = {{CueAlignment::kLeft, 10}, {CueAlignment::kCentre, 10 + (380 - 30) / 2},
               {CueAlignment::kRight, 10 + 380 - 30}};
  for (const auto& k : cases) {
    CueStyle style;
    style.outline_width_px = 2;
    style.alignment = k.alignment;
    const auto layout = telvora::LayOutStyledCue(style, "abc", 400, 400, 30, TenEach);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].letters, (Rect{k.left, 6, 30, 30}));
  }
}

// The first line sits 4 px plus the outline below the top, here 7, and the same space is kept
// under the last line.
TEST(CueLayoutTest, LineSpacingAndShadowMakeTheStripTaller) {
  CueStyle style;
  style.outline_width_px = 3;
  const auto single = telvora::LayOutStyledCue(style, "one\ntwo", 400, 400, 30, TenEach);
  ASSERT_EQ(single.lines.size(), 2u);
  EXPECT_EQ(single.lines[0].box.top, 7);
  EXPECT_EQ(single.lines[1].box.top, 37);
  EXPECT_EQ(single.height, 7 + 60 + 7);

  style.line_spacing_percent = 150;
  style.shadow_offset_px = 5;
  const auto spaced = telvora::LayOutStyledCue(style, "one\ntwo", 400, 400, 30, TenEach);
  EXPECT_EQ(spaced.lines[1].box.top, 7 + 45);
  // Spacing of 150 % turns the 30 px step between lines into 45, but the last line still counts
  // its plain 30. The shadow adds its 5 px at the bottom only, so the total is 94 and the first
  // line does not move.
  EXPECT_EQ(spaced.height, 7 + 45 + 30 + 7 + 5);
}

// The default opacity of 0 gives no box at all, not an invisible one. When there is a box it fits
// the widest line across, yet runs the full height of the strip.
TEST(CueLayoutTest, TheBoxHoldsTheLettersWithTheirOutline) {
  CueStyle style;
  style.outline_width_px = 4;
  EXPECT_FALSE(telvora::LayOutStyledCue(style, "abc", 400, 400, 30, TenEach).box);
  style.box_opacity_percent = 60;
  const auto layout = telvora::LayOutStyledCue(style, "abcd\nab", 400, 400, 30, TenEach);
  ASSERT_TRUE(layout.box);
  // The widest line is 40 px, centred at 200; 8 px of padding each side.
  EXPECT_EQ(*layout.box, (Rect{180 - 8, 0, 40 + 16, layout.height}));
  // No letters, no box.
  EXPECT_FALSE(telvora::LayOutStyledCue(style, "", 400, 400, 30, TenEach).box);
}

// An unset margin gives no position, so the caller has to place the strip some other way. A margin
// of 0 is a real value and puts it right at the edge.
TEST(CueLayoutTest, TheMarginPlacesTheStripFromItsEdge) {
  const Rect monitor{0, 100, 1000, 800};
  CueStyle style;
  EXPECT_FALSE(telvora::StripTopByMargin(style, monitor, 120));
  style.margin_percent = 10;
  // The margin is a share of the monitor's height, 10 % of 800, and is measured from the monitor's
  // own bottom at 100 + 800 = 900, not from zero.
  EXPECT_EQ(telvora::StripTopByMargin(style, monitor, 120), 900 - 80 - 120);
  style.position = CuePosition::kTop;
  EXPECT_EQ(telvora::StripTopByMargin(style, monitor, 120), 100 + 80);
  style.margin_percent = 0;
  EXPECT_EQ(telvora::StripTopByMargin(style, monitor, 120), 100);
}

// A colour equal to the key has its first component moved by one, 10 to 11; a colour that differs
// comes back unchanged.
TEST(CueLayoutTest, NoColourTurnsSeeThrough) {
  const ui::Color key{10, 0, 0};
  EXPECT_EQ(telvora::OffKey(key, key), (ui::Color{11, 0, 0}));
  EXPECT_EQ(telvora::OffKey(ui::colors::kYellow, key), ui::colors::kYellow);
}

}  // namespace
