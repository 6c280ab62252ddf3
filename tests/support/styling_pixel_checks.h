/*
 * Each check draws text through `show`, measures the ink of one exact colour with cue_pixels and
 * compares it with plain text or a fixed bound. The plain grab serves as the control: it shows
 * that the effect comes from the run and not from the font. A backend's test calls these templates
 * with its own `show`.
 */
#pragma once
// The script's own styling on a backend's pixels, checked alike on every
// backend: `show` gives a plain cue's grab (`Plain(text)`) and a styled
// one's (`Styled(text, runs)`), letters white, outline blue.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "script/style_runs.h"
#include "tests/support/cue_pixels.h"

namespace styling_pixel_checks {

inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kOutlineBlue = 0x0000FF;

// Sets only the end and leaves the start at its default. Callers pass a count of ASCII letters, 3
// for "RED" in "RED white", so the rest keeps the style.
inline script::StyleRun Whole(size_t size) {
  script::StyleRun run;
  run.end = static_cast<uint32_t>(size);
  return run;
}

template <class Show>
void AnItalicRunLeans(Show& show) {
  script::StyleRun italic = Whole(3);
  italic.italic = true;
  const double upright = cue_pixels::Lean(show.Plain("III"), kWhite);
  const double leaning = cue_pixels::Lean(show.Styled("III", {italic}), kWhite);
  // Upright letters must measure near zero, or the lean below would prove nothing.
  EXPECT_LT(std::abs(upright), 1.0);
  EXPECT_GT(leaning, 4.0);
}

template <class Show>
void AColouredRunsLettersAreItsColourTheRestTheStyles(Show& show) {
  script::StyleRun red = Whole(3);
  red.rgb = kRed;
  const cue_pixels::Grab grab = show.Styled("RED white", {red});
  const ui::Rect red_ink = cue_pixels::BoundsOf(grab, kRed);
  const ui::Rect white_ink = cue_pixels::BoundsOf(grab, kWhite);
  EXPECT_GT(cue_pixels::Count(grab, kRed), 300);
  EXPECT_GT(cue_pixels::Count(grab, kWhite), 300);
  EXPECT_LT(red_ink.Right(), white_ink.left) << "red first, then white";
  // The outline stays the style's around both.
  EXPECT_GT(cue_pixels::Count(grab, kOutlineBlue), 300);
}

template <class Show>
void BoldInkIsWider(Show& show) {
  script::StyleRun bold = Whole(4);
  bold.bold = true;
  const cue_pixels::Grab plain = show.Plain("llll");
  const cue_pixels::Grab heavy = show.Styled("llll", {bold});
  // Over 30% more ink, in whole numbers: 1000 plain pixels call for more than 1300.
  EXPECT_GT(cue_pixels::Count(heavy, kWhite), cue_pixels::Count(plain, kWhite) * 13 / 10);
  EXPECT_GT(cue_pixels::BoundsOf(heavy, kWhite).width, cue_pixels::BoundsOf(plain, kWhite).width);
}

template <class Show>
void AnUnderlineIsALineUnderTheLetters(Show& show) {
  script::StyleRun under = Whole(3);
  under.underline = true;
  const cue_pixels::Grab plain = show.Plain("ooo");
  const ui::Rect letters = cue_pixels::BoundsOf(plain, kWhite);
  const cue_pixels::Grab underlined = show.Styled("ooo", {under});
  // Plain round letters have gaps in every row, so a long unbroken row can only be the underline.
  // For letters 100 wide, the longest row is under 50 plain and at least 90 underlined.
  EXPECT_LT(cue_pixels::LongestRow(plain, kWhite), letters.width / 2);
  EXPECT_GE(cue_pixels::LongestRow(underlined, kWhite), letters.width * 9 / 10);
  EXPECT_GT(cue_pixels::BoundsOf(underlined, kWhite).Bottom(), letters.Bottom());
}

}  // namespace styling_pixel_checks
