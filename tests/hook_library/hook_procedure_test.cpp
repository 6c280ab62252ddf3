// The hook procedure called directly, as Windows would call it, with key
// flags crafted for each case; a hidden stand-in panel receives the reports.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hook_library_file.h"
#include "recording_window.h"

namespace hotkeys_test {
namespace {

// WH_KEYBOARD key flags: repeat count 1 in bits 0-15, bit 30 "was already
// down", bit 31 "is going up".
constexpr LPARAM kPress = 0x00000001;
constexpr LPARAM kAutoRepeat = 0x40000001;
constexpr LPARAM kRelease = 0xC0000001;
// The same flags as a sign-extended 32-bit value, as a 64-bit LPARAM may carry them.
constexpr LPARAM kReleaseSignExtended = static_cast<LPARAM>(static_cast<LONG>(0xC0000001u));
// "Going up" is enough on its own to make it a release.
constexpr LPARAM kReleaseFlagAlone = 0x80000001;

struct Hotkey {
  WPARAM vk;
  const char* name;
};
constexpr Hotkey kHotkeys[] = {
    {VK_CONTROL, "VK_CONTROL"}, {VK_UP, "VK_UP"},         {VK_DOWN, "VK_DOWN"},
    {VK_LEFT, "VK_LEFT"},       {VK_RIGHT, "VK_RIGHT"},   {VK_RETURN, "VK_RETURN"},
    {'S', "VK_S"},              {VK_SPACE, "VK_SPACE"},   {VK_SCROLL, "VK_SCROLL"},
    {VK_INSERT, "VK_INSERT"},
};

class HookProcedureCall : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = LoadHookLibrary();
    ASSERT_NE(library_.module, nullptr) << "TelvDll.dll beside " << ProgramFolder();
    ASSERT_NE(library_.procedure, nullptr) << "no export named HookProcedure";
  }

  LRESULT Call(int code, WPARAM vk, LPARAM flags) { return library_.procedure(code, vk, flags); }

  HookLibrary library_;
};

class HookProcedureWithPanel : public HookProcedureCall {
 protected:
  RecordingWindow panel_{"TForm1", "Telvora"};
};

TEST_F(HookProcedureWithPanel, EachHotkeyPressPostsItsNameOnce) {
  ASSERT_TRUE(panel_.created());
  for (const Hotkey& key : kHotkeys) {
    EXPECT_EQ(Call(HC_ACTION, key.vk, kPress), 0) << key.name << " must not be swallowed";
    EXPECT_EQ(panel_.TakeReports(), OnlyReport(key.name));
    EXPECT_EQ(GlobalFindAtomA(key.name), 0) << key.name << " left behind";
  }
}

TEST_F(HookProcedureWithPanel, RepeatsReleasesOtherKeysAndOtherCodesPostNothing) {
  ASSERT_TRUE(panel_.created());
  struct Case {
    int code;
    WPARAM vk;
    LPARAM flags;
    std::string what;
  };
  std::vector<Case> cases;
  for (const Hotkey& key : kHotkeys) {
    const std::string name = key.name;
    cases.push_back({HC_ACTION, key.vk, kAutoRepeat, name + " auto-repeat"});
    cases.push_back({HC_ACTION, key.vk, kRelease, name + " release"});
    cases.push_back({HC_ACTION, key.vk, kReleaseSignExtended, name + " release, sign-extended"});
    cases.push_back({HC_ACTION, key.vk, kReleaseFlagAlone, name + " release flag alone"});
    // A program peeking without removing: the same press comes again as HC_ACTION.
    cases.push_back({HC_NOREMOVE, key.vk, kPress, name + " HC_NOREMOVE"});
    cases.push_back({-1, key.vk, kPress, name + " negative code"});
  }
  cases.push_back({HC_ACTION, 'A', kPress, "'A' press"});
  cases.push_back({HC_ACTION, VK_PRIOR, kPress, "VK_PRIOR press"});
  cases.push_back({HC_ACTION, VK_SHIFT, kPress, "VK_SHIFT press"});
  // Wider than any key code, so no key: cut to 32 bits it would read as VK_SPACE.
  cases.push_back({HC_ACTION, (WPARAM{1} << 32) | VK_SPACE, kPress, "VK_SPACE above 32 bits"});

  for (const Case& c : cases) {
    EXPECT_EQ(Call(c.code, c.vk, c.flags), 0) << c.what << " must not be swallowed";
    EXPECT_EQ(panel_.TakeReports(), std::vector<HotkeyReport>{}) << c.what;
    for (const Hotkey& key : kHotkeys) {
      EXPECT_EQ(GlobalFindAtomA(key.name), 0) << c.what << " left atom " << key.name;
    }
  }
}

TEST_F(HookProcedureWithPanel, ReportsGoOnlyToTheWindowWithBothClassAndCaption) {
  ASSERT_TRUE(panel_.created());
  // Created after the panel so they come first in the window list: a lookup
  // by class or by caption alone would find one of them.
  RecordingWindow same_class{"TForm1", "Untitled"};
  RecordingWindow same_caption{"TelvoraLookAlike", "Telvora"};
  ASSERT_TRUE(same_class.created() && same_caption.created());

  Call(HC_ACTION, VK_SPACE, kPress);

  EXPECT_EQ(panel_.TakeReports(), OnlyReport("VK_SPACE"));
  EXPECT_EQ(same_class.TakeReports(), std::vector<HotkeyReport>{});
  EXPECT_EQ(same_caption.TakeReports(), std::vector<HotkeyReport>{});
}

TEST_F(HookProcedureWithPanel, EveryPanelOfTheProcessGetsThePressOnce) {
  ASSERT_TRUE(panel_.created());
  RecordingWindow second_panel{"TForm1", "Telvora"};
  ASSERT_TRUE(second_panel.created());

  Call(HC_ACTION, VK_RIGHT, kPress);

  EXPECT_EQ(panel_.TakeReports(), OnlyReport("VK_RIGHT"));
  EXPECT_EQ(second_panel.TakeReports(), OnlyReport("VK_RIGHT"));
  EXPECT_EQ(GlobalFindAtomA("VK_RIGHT"), 0);
}

TEST_F(HookProcedureCall, WithoutThePanelNothingIsPostedAndNoAtomIsLeft) {
  ASSERT_EQ(FindWindowA("TForm1", "Telvora"), nullptr);
  ASSERT_EQ(GlobalFindAtomA("VK_UP"), 0) << "left over from an earlier run";

  EXPECT_EQ(Call(HC_ACTION, VK_UP, kPress), 0);

  EXPECT_EQ(GlobalFindAtomA("VK_UP"), 0);
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_USER + 40, WM_USER + 40, PM_REMOVE));
}

TEST_F(HookProcedureCall, AClosedPanelIsNotReachedThroughAStaleHandle) {
  // A panel that reports once and then closes: the next press must not go
  // to the dead window (nor leave its atom behind).
  {
    RecordingWindow panel{"TForm1", "Telvora"};
    ASSERT_TRUE(panel.created());
    Call(HC_ACTION, VK_DOWN, kPress);
    EXPECT_EQ(panel.TakeReports(), OnlyReport("VK_DOWN"));
  }
  Call(HC_ACTION, VK_DOWN, kPress);
  EXPECT_EQ(GlobalFindAtomA("VK_DOWN"), 0);

  RecordingWindow reopened{"TForm1", "Telvora"};
  ASSERT_TRUE(reopened.created());
  Call(HC_ACTION, VK_DOWN, kPress);
  EXPECT_EQ(reopened.TakeReports(), OnlyReport("VK_DOWN"));
}

}  // namespace
}  // namespace hotkeys_test
