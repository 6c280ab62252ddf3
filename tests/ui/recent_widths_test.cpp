/*
 * Checks a bounded store of measured text widths: a width is found only for the same text in an
 * equal font, and a successful lookup counts as use when a full store has to make room.
 */
#include "ui/recent_widths.h"

#include <gtest/gtest.h>

namespace {

ui::Font Arial(int size_pt) {
  ui::Font font;
  font.name = "Arial";
  font.size_pt = size_pt;
  return font;
}

TEST(RecentWidthsTest, FindsALineOnlyInTheFontItWasMeasuredIn) {
  ui::RecentWidths widths(4);
  widths.Add("Cue number 1", Arial(24), 180);
  EXPECT_EQ(widths.Find("Cue number 1", Arial(24)), 180);
  EXPECT_EQ(widths.Find("Cue number 1", Arial(12)), std::nullopt);
  // Name and points match, but at 192 dpi the font is no longer equal, so the width is not reused.
  EXPECT_EQ(widths.Find("Cue number 1", Arial(24).AtDpi(192)), std::nullopt);
  EXPECT_EQ(widths.Find("Cue number 2", Arial(24)), std::nullopt);
}

TEST(RecentWidthsTest, TheLeastRecentlyFoundGoesWhenFull) {
  ui::RecentWidths widths(2);
  widths.Add("a", Arial(24), 1);
  widths.Add("b", Arial(24), 2);
  // Found: "a" is now the most recent, so "b" makes room for "c".
  ASSERT_EQ(widths.Find("a", Arial(24)), 1);
  widths.Add("c", Arial(24), 3);
  EXPECT_EQ(widths.Find("a", Arial(24)), 1);
  EXPECT_EQ(widths.Find("b", Arial(24)), std::nullopt);
  EXPECT_EQ(widths.Find("c", Arial(24)), 3);
}

}  // namespace
