// The Qt backend's platform-free helpers: the open dialog's filter, the
// shape of a colour-keyed window, the X key symbols of the hot keys and
// when the overlay counts as covered.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hook_contract/key_names.h"
#include "ui/qt/key_mask.h"
#include "ui/qt/open_dialog_filter.h"
#include "ui/qt/stacking_decision.h"
#include "ui/qt/x11_key_map.h"

namespace {

TEST(QtFileDialogFilter, TurnsTheFilterListIntoQtsForm) {
  struct Case {
    std::string windows, qt;
  };
  for (const Case& c : std::vector<Case>{
           {"Subtitles (*.sub;*.srt;*.vtt;*.ass;*.ssa)|*.sub;*.srt;*.vtt;*.ass;*.ssa|"
            "All files (*.*)|*.*",
            "Subtitles (*.sub *.srt *.vtt *.ass *.ssa);;All files (*)"},
           {"Text|*.txt", "Text (*.txt)"},
           {"|*.sub", "*.sub (*.sub)"},           // no description: the patterns
           {"Odd|*.a; ;*.b|Empty|", "Odd (*.a *.b)"},  // blanks and empty lists dropped
           {"", ""},
       }) {
    EXPECT_EQ(ui::qt::QtFileDialogFilter(c.windows), c.qt) << c.windows;
  }
}

TEST(KeyedShape, IsOneRectanglePerRunOfPixelsNotOfTheKey) {
  constexpr ui::Color key{10, 0, 0};
  constexpr uint32_t k = 0xFF0A0000;  // the key, alpha set
  constexpr uint32_t y = 0xFFFFFF00;  // yellow
  constexpr uint32_t b = 0x00000000;  // black, alpha clear: still not the key
  // 4 x 3 pixels in rows of 5 (one pixel of padding that must be ignored).
  const std::vector<uint32_t> pixels{
      k, y, y, k, y,  //
      b, k, k, b, y,  //
      k, k, k, k, b,  //
  };
  const std::vector<ui::Rect> runs = ui::qt::RunsNotOfColor(pixels.data(), 4, 3, 5, key);
  EXPECT_EQ(runs, (std::vector<ui::Rect>{{1, 0, 2, 1}, {0, 1, 1, 1}, {3, 1, 1, 1}}));
  EXPECT_TRUE(ui::qt::RunsNotOfColor(pixels.data() + 10, 4, 1, 5, key).empty());
}

// Rows are looked at several pixels at a time: runs that start and end on
// every offset within those groups, across their edges and at the row's end.
TEST(KeyedShape, RunsAnywhereInAWideRow) {
  constexpr ui::Color key{10, 0, 0};
  constexpr uint32_t k = 0x000A0000;  // the key, alpha clear
  constexpr uint32_t o = 0xFF0A0001;  // one step off the key
  struct Case {
    std::vector<uint32_t> row;
    std::vector<ui::Rect> runs;
  };
  const std::vector<Case> cases{
      {{k, k, k, k, k, k, k, k, k, k, k, k, k}, {}},
      {{o, o, o, o, o, o, o, o, o, o, o, o, o}, {{0, 0, 13, 1}}},
      {{k, k, k, o, o, k, k, k, k, o, k, k, o}, {{3, 0, 2, 1}, {9, 0, 1, 1}, {12, 0, 1, 1}}},
      {{o, k, k, k, k, k, k, k, o, o, o, o, o}, {{0, 0, 1, 1}, {8, 0, 5, 1}}},
      {{k, k, k, k, o, o, o, o, o, o, o, o, k}, {{4, 0, 8, 1}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::qt::RunsNotOfColor(c.row.data(), 13, 1, 13, key), c.runs);
  }
  // Two rows of a wider buffer: the padding past the width is never a run.
  std::vector<uint32_t> two_rows(2 * 16, o);
  for (int x = 0; x < 9; ++x) two_rows[16 + x] = k;
  EXPECT_EQ(ui::qt::RunsNotOfColor(two_rows.data(), 9, 2, 16, key),
            (std::vector<ui::Rect>{{0, 0, 9, 1}}));
}

TEST(HotkeySymbols, EachHotKeyAndNoOther) {
  struct Case {
    unsigned long keysym;
    std::optional<unsigned> vk;
  };
  for (const Case& c : std::vector<Case>{
           {XK_Control_L, hotkeys::kVkControl}, {XK_Control_R, hotkeys::kVkControl},
           {XK_Up, hotkeys::kVkUp},             {XK_Down, hotkeys::kVkDown},
           {XK_Left, hotkeys::kVkLeft},         {XK_Right, hotkeys::kVkRight},
           {XK_Return, hotkeys::kVkReturn},     {XK_KP_Enter, hotkeys::kVkReturn},
           {XK_s, hotkeys::kVkS},               {XK_S, hotkeys::kVkS},
           {XK_space, hotkeys::kVkSpace},       {XK_Scroll_Lock, hotkeys::kVkScroll},
           {XK_Insert, hotkeys::kVkInsert},     {XK_KP_Insert, hotkeys::kVkInsert},
           {XK_a, std::nullopt},
           {XK_Shift_L, std::nullopt},          {XK_KP_Space, std::nullopt},
           {XK_Escape, std::nullopt},           {0, std::nullopt},
       }) {
    EXPECT_EQ(ui::qt::HotkeyCodeForKeysym(c.keysym), c.vk) << std::hex << c.keysym;
  }
}

TEST(CoveredByOtherProgram, OnlyAShownOverlappingWindowOfAnotherProgramCovers) {
  using ui::qt::WindowAbove;
  const ui::Rect overlay{10, 500, 1004, 127};
  const ui::Rect full_screen{0, 0, 1024, 768};
  struct Case {
    const char* what;
    WindowAbove above;
    bool covered;
  };
  for (const Case& c : std::vector<Case>{
           {"a full-screen player", {full_screen, true}, true},
           {"touching one edge only", {{0, 0, 1024, 500}, true}, false},
           {"one pixel over it", {{1013, 626, 5, 5}, true}, true},
           {"not shown", {full_screen, false}, false},
           {"a menu or tooltip", {full_screen, true, true}, false},
           {"our own dialog, or its frame", {full_screen, true, false, true}, false},
       }) {
    EXPECT_EQ(ui::qt::CoveredByOtherProgram(overlay, {c.above}), c.covered) << c.what;
  }
  EXPECT_FALSE(ui::qt::CoveredByOtherProgram(overlay, {}));
  EXPECT_TRUE(ui::qt::CoveredByOtherProgram(
      overlay, {{full_screen, false}, {full_screen, true, true}, {{0, 600, 20, 20}, true}}))
      << "any one of them";
}

}  // namespace
