// The program's menu on Windows, shown by TrackPopupMenu and worked with
// real keys: its entries read through the menu's handle, Reopen with
// encoding, keys in the menu that are no hot keys, the menu on the panel's
// caption area; and Scroll Lock typed into another program. Also run under
// a window manager.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hotkeys/hotkey_bridge.h"
#include "shell/panel_menu.h"
#include "tests/shell/win32/program_run.h"
#include "tests/shell/win32/timed_steps.h"
#include "tests/shell/win32/window_probe.h"
#include "tests/support/win32/key_input.h"
#include "tests/support/win32/message_pump.h"
#include "ui/win32/text_encoding.h"

namespace program_test {
namespace {

using telvora::testing::PumpFor;
using telvora::testing::PumpUntil;
using telvora::testing::TypeKey;

// "Привет, мир" in Windows-1251, as a SubRip cue.
constexpr char kCyrillicSrt[] =
    "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0\r\n";
constexpr char kCyrillicUtf8[] =
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80";
constexpr DWORD kSettleMs = 300;

struct ShownEntry {
  std::string text;
  bool checked = false;
  bool greyed = false;
  bool submenu = false;
  bool separator = false;
  friend bool operator==(const ShownEntry&, const ShownEntry&) = default;
  friend void PrintTo(const ShownEntry& e, std::ostream* os) {
    *os << '"' << e.text << '"' << (e.checked ? " checked" : "") << (e.greyed ? " greyed" : "")
        << (e.submenu ? " submenu" : "") << (e.separator ? " separator" : "");
  }
};

std::vector<ShownEntry> EntriesOf(HMENU menu) {
  std::vector<ShownEntry> entries;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    if ((state & MF_SEPARATOR) != 0) {
      entries.push_back({{}, false, false, false, true});
      continue;
    }
    entries.push_back({ui::win32::WideToUtf8(text), (state & MF_CHECKED) != 0,
                       (state & MF_GRAYED) != 0, GetSubMenu(menu, i) != nullptr});
  }
  return entries;
}

// The menu window shown now and its menu, once it is up.
HMENU ShownMenu() {
  HWND window = FindVisible("#32768");
  if (window == nullptr) return nullptr;
  return reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
}

// Watches the system's menu loop on this thread (WH_MSGFILTER): whether the
// loop itself took an Escape, so that a menu closed by anything else fails.
class MenuLoopEscape {
 public:
  MenuLoopEscape()
      : hook_(SetWindowsHookExW(WH_MSGFILTER, &Filter, nullptr, GetCurrentThreadId())) {
    seen_ = false;
  }
  ~MenuLoopEscape() {
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  }
  MenuLoopEscape(const MenuLoopEscape&) = delete;
  MenuLoopEscape& operator=(const MenuLoopEscape&) = delete;
  bool hooked() const { return hook_ != nullptr; }
  bool seen() const { return seen_; }

 private:
  static LRESULT CALLBACK Filter(int code, WPARAM w, LPARAM l) {
    const MSG& msg = *reinterpret_cast<const MSG*>(l);
    if (code == MSGF_MENU && msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) seen_ = true;
    return CallNextHookEx(nullptr, code, w, l);
  }

  static inline thread_local bool seen_ = false;
  HHOOK hook_;
};

class PanelMenuTest : public ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(StartUp()); }

  // Right-clicks at a client point of the panel and runs `steps` inside the
  // menu's loop; true once they are done and the menu is gone.
  bool WithMenu(UINT down, UINT up, POINT at, std::vector<TimedSteps::Step> steps) {
    // A real press brings the panel to the foreground well before the menu
    // opens; posted messages do not. The start-up may end with the overlay
    // active, and Wine hears of the X focus moves late: a focus-out of the
    // panel that arrives after the menu has made it the foreground again
    // is taken as the user leaving, and sends WM_CANCELMODE, which closes
    // the menu before the steps see it. So the panel is made the
    // foreground first and those focus events are let through.
    SetForegroundWindow(WindowOf(panel));
    PumpFor(kSettleMs);
    TimedSteps in_menu(std::move(steps));
    if (down == WM_NCRBUTTONDOWN) {
      // Caption messages carry the hit and a screen point.
      POINT screen = at;
      ClientToScreen(WindowOf(panel), &screen);
      SetCursorPos(screen.x, screen.y);
      PostMessageW(WindowOf(panel), down, HTCAPTION, MAKELPARAM(screen.x, screen.y));
      PostMessageW(WindowOf(panel), up, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    } else {
      Mouse(panel, down, at, MK_RBUTTON);
      Mouse(panel, up, at);
    }
    const bool done =
        PumpUntil([&] { return in_menu.finished() && FindVisible("#32768") == nullptr; }, 10000);
    EXPECT_TRUE(done) << "steps done: " << in_menu.done();
    return done;
  }
};

TEST_F(PanelMenuTest, ReopenWithEncodingChosenWithKeysThatAreHotKeysElsewhere) {
  const ScriptFile script(kCyrillicSrt);
  app.Dispatch([&] { playback.Open(script.path()); });
  ASSERT_NE(playback.script().ShownText(0), kCyrillicUtf8) << "the system's code page is Cyrillic";

  std::vector<ShownEntry> top;
  std::vector<ShownEntry> code_pages;
  ASSERT_TRUE(WithMenu(WM_RBUTTONDOWN, WM_RBUTTONUP,
                       CentreOf(ControlNamed<ui::Label>(panel, "SubtituloLbL")),
                       {[&] {
                          HMENU menu = ShownMenu();
                          if (menu == nullptr) return false;
                          top = EntriesOf(menu);
                          if (HMENU sub = GetSubMenu(menu, 0)) code_pages = EntriesOf(sub);
                          // Down to the first entry, Right into its code
                          // pages, Down to the second, Enter: as hot keys they
                          // would step the speed and start playback.
                          return TypeKey(VK_DOWN) && TypeKey(VK_RIGHT);
                        },
                        [&] { return VisibleWindows("#32768").size() == 2; },
                        [&] { return TypeKey(VK_DOWN) && TypeKey(VK_RETURN); }}));
  PumpFor(kSettleMs);
  EXPECT_EQ(top, (std::vector<ShownEntry>{{telvora::kReopenWithEncoding, false, false, true},
                                          {telvora::kRecentEntry, false, true, true},
                                          {"", false, false, false, true},
                                          {telvora::kPlayerEntry, false, false, true},
                                          {telvora::kHeardItEntry, false, false, false},
                                          {telvora::kUndoHeardItEntry, false, true, false},
                                          {"", false, false, false, true},
                                          {telvora::kSecondScriptEntry, false, false, false},
                                          {telvora::kTranscriptEntry, false, false, false},
                                          {telvora::kCloseSecondEntry, false, true, false},
                                          {telvora::kAdjustSecondEntry, false, true, false},
                                          {"", false, false, false, true},
                                          {telvora::kHotkeysEntry, true, false, false},
                                          {telvora::kSettingsEntry, false, false, false}}));
  ASSERT_GE(code_pages.size(), 2u);
  EXPECT_EQ(code_pages[0].text, "windows-1250");
  EXPECT_EQ(code_pages[1].text, "windows-1251");
  EXPECT_EQ(playback.script().ShownText(0), kCyrillicUtf8);
  EXPECT_EQ(playback.speed(), 0) << "Down in the menu stepped the speed";
  EXPECT_EQ(playback.flags().Table(), "1110000") << "Enter in the menu started playback";
}

TEST_F(PanelMenuTest, TheCaptionAreaOpensOurMenuAndEscapeDismissesIt) {
  // A point of the face that drags the panel.
  POINT caption{-1, -1};
  for (int y = 0; y < panel.bounds().height && caption.x < 0; ++y) {
    for (int x = 0; x < panel.bounds().width; ++x) {
      if (panel.HitTest({x, y}) == ui::HitResult::kCaption) {
        caption = {x, y};
        break;
      }
    }
  }
  ASSERT_GE(caption.x, 0);
  std::vector<ShownEntry> top;
  const MenuLoopEscape escape;
  ASSERT_TRUE(escape.hooked());
  ASSERT_TRUE(WithMenu(WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, caption,
                       {[&] {
                          HMENU menu = ShownMenu();
                          if (menu == nullptr) return false;
                          top = EntriesOf(menu);
                          return TypeKey(VK_ESCAPE);
                        }}));
  EXPECT_TRUE(escape.seen()) << "the menu closed before its loop took the Escape";
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(top.front().text, telvora::kReopenWithEncoding);
  EXPECT_TRUE(top.front().greyed) << "no script held";
  EXPECT_TRUE(panel.hotkeys.enabled());
}

TEST_F(PanelMenuTest, HotKeysEntryTurnsThemOff) {
  ASSERT_TRUE(WithMenu(
      WM_RBUTTONDOWN, WM_RBUTTONUP, CentreOf(ControlNamed<ui::Label>(panel, "SubtituloLbL")),
      {[&] {
        return ShownMenu() != nullptr && TypeKey(VK_UP) && TypeKey(VK_UP) && TypeKey(VK_RETURN);
      }}));
  PumpFor(kSettleMs);
  EXPECT_FALSE(panel.hotkeys.enabled()) << "Up from nothing chose the last entry but one";
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "HotkeysLbl").text(), "Keys: off");
  EXPECT_EQ(playback.speed(), 0);
}

}  // namespace
}  // namespace program_test
