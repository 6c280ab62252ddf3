// The transcript on Windows, in the whole program: the owner-data list view
// answers each row from the transcript (read through the list's own
// messages), Enter and a double click go to the line on our clock, Ctrl+F
// and F3 search with the count beside the box, Ctrl+C puts the lines on the
// clipboard, the current cue stays highlighted and in view while playing,
// and keys typed into the window are never hot keys.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "shell/panel_menu.h"
#include "shell/transcript_window.h"
#include "tests/shell/win32/program_run.h"
#include "tests/shell/win32/window_probe.h"
#include "tests/support/win32/key_input.h"
#include "tests/support/win32/message_pump.h"
#include "tests/support/win32/window_capture.h"
#include "ui/win32/text_encoding.h"
#include "ui/win32/virtual_list_window.h"

namespace program_test {
namespace {

using telvora::testing::PumpFor;
using telvora::testing::PumpPending;
using telvora::testing::PumpUntil;
using telvora::testing::TypeKey;
namespace ids = ui::win32::list_ids;

// A cue every two seconds from 0:01, each with its number: "Line 7".
std::string Cues(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    // Cue 3 starts at 1 + 2 * 3 = 7 s and ends at 8 s, which leaves a gap of one second before cue
    // 4.
    const int start = 1 + 2 * i;
    const auto clock = [](int s) {
      char out[32];
      std::snprintf(out, sizeof out, "%02d:%02d:%02d,000", s / 3600, s / 60 % 60, s % 60);
      return std::string(out);
    };
    text += std::to_string(i + 1) + "\r\n" + clock(start) + " --> " + clock(start + 1) + "\r\nLine " +
            std::to_string(i) + (i % 10 == 3 ? " r\xC3\xA9sum\xC3\xA9" : "") + "\r\n\r\n";
  }
  return text;
}

// Holds a key down while it is in scope (for Ctrl+ and Shift+ keys).
class KeyHeld {
 public:
  explicit KeyHeld(WORD vk) : vk_(vk) { Send(0); }
  // The release sits in the destructor so that a failed ASSERT, which returns from the test, does
  // not leave the key down for whatever runs next.
  ~KeyHeld() { Send(KEYEVENTF_KEYUP); }
  KeyHeld(const KeyHeld&) = delete;
  KeyHeld& operator=(const KeyHeld&) = delete;

 private:
  void Send(DWORD flags) const {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk_;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
  }
  WORD vk_;
};

class TranscriptWin32Test : public ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(StartUp()); }

  // Opens `cues` cues and the transcript over them through the menu entry.
  void OpenTranscript(int cues) {
    // Held by the fixture, not by this method, so that the script object lasts for the rest of the
    // test.
    script_.emplace(Cues(cues));
    app.Dispatch([&] { playback.Open(script_->path()); });
    ASSERT_EQ(playback.script().Count(), cues);
    ASSERT_NE(program.transcript(), nullptr) << "Windows has the list window";
    app.Dispatch([&] { program.transcript()->Open(); });
    ASSERT_TRUE(PumpUntil([&] { return (window = FindVisible(ui::win32::kVirtualListClass)) != nullptr; }));
    list = GetDlgItem(window, ids::kList);
    ASSERT_NE(list, nullptr);
    // The foreground is asked for again on each pass, since Windows may refuse or delay it. Typed
    // keys go to the foreground window, so nothing may be typed before this holds.
    ASSERT_TRUE(PumpUntil([&] {
      SetForegroundWindow(window);
      return GetForegroundWindow() == window;
    }));
    SetFocus(list);
    PumpPending();
  }

  // The row travels in wparam and the column in iSubItem. Text longer than 255 characters would be
  // cut to fit the buffer.
  std::wstring CellText(int row, int column) const {
    wchar_t text[256] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
  }
  int TopRow() const { return static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0)); }
  int RowsPerPage() const { return static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)); }
  // The page count takes in only rows that are wholly visible, so a row cut off at the bottom is
  // not in view. With top row 290 and 20 rows a page, rows 290 to 309 pass.
  bool InView(int row) const { return row >= TopRow() && row < TopRow() + RowsPerPage(); }
  void Focus(int row) const {
    LVITEMW state{};
    state.state = LVIS_FOCUSED | LVIS_SELECTED;
    state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
  }
  // Pixels of the current row's colour in `row` as the list paints itself.
  int HighlightIn(int row) const {
    // The message reads the wanted part of the item from `left` and then overwrites the whole
    // structure with the rectangle, so it must be set afresh before each call.
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    // -1 means that the list gave no rectangle, as distinct from 0, a row with no pixel of the
    // colour.
    if (SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds)) == 0) {
      return -1;
    }
    const telvora::testing::WindowCapture shot = telvora::testing::WindowCapture::Printed(list);
    return shot.Count(ui::win32::kCurrentRowColour,
                      {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top});
  }
  std::string StatusText() const { return TextOf(GetDlgItem(window, ids::kStatus)); }

  std::optional<ScriptFile> script_;
  HWND window = nullptr;
  HWND list = nullptr;
};

TEST_F(TranscriptWin32Test, TheMenuOffersItAndTheListAnswersEachRowFromTheTranscript) {
  OpenTranscript(40);
  // rfind from position 0 can match only at the very start, so this checks the prefix and leaves
  // the rest of the title open.
  EXPECT_EQ(TextOf(window).rfind("Transcript \xE2\x80\x94 ", 0), 0u) << TextOf(window);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 40);
  // Row 3 starts at 1 + 2 * 3 = 7 s.
  EXPECT_EQ(CellText(3, 0), L"0:07.000");
  EXPECT_EQ(ui::win32::WideToUtf8(CellText(3, 1)), "Line 3 r\xC3\xA9sum\xC3\xA9");
  EXPECT_EQ(CellText(39, 1), L"Line 39");
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2) << "no second script, no third column";
  // With this style the control stores no row text itself, so the cells read above were answered
  // by the program on request.
  EXPECT_NE(GetWindowLongW(list, GWL_STYLE) & LVS_OWNERDATA, 0);
}

TEST_F(TranscriptWin32Test, EnterAndADoubleClickGoToTheLineOnOurClock) {
  OpenTranscript(40);
  Focus(20);
  ASSERT_TRUE(TypeKey(VK_RETURN));
  ASSERT_TRUE(PumpUntil([&] { return playback.shown_line() == 20; }));
  EXPECT_EQ(overlay.Label2.text(), "Line 20");

  RECT row{LVIR_BOUNDS, 0, 0, 0};
  // Row 5 may have been scrolled away with row 20 focused. It has to be wholly in view before its
  // rectangle is read, or the click point could lie outside the list.
  SendMessageW(list, LVM_ENSUREVISIBLE, 5, FALSE);
  ASSERT_NE(SendMessageW(list, LVM_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&row)), 0);
  const POINT at{row.left + 40, (row.top + row.bottom) / 2};
  PostMouse(list, WM_LBUTTONDOWN, at, MK_LBUTTON);
  PostMouse(list, WM_LBUTTONUP, at);
  // The second press of a double click reaches a window as this message in place of another
  // button-down, so the order is down, up, double click, up.
  PostMouse(list, WM_LBUTTONDBLCLK, at, MK_LBUTTON);
  PostMouse(list, WM_LBUTTONUP, at);
  ASSERT_TRUE(PumpUntil([&] { return playback.shown_line() == 5; }));
  EXPECT_EQ(overlay.Label2.text(), "Line 5");
}

TEST_F(TranscriptWin32Test, CtrlFSearchesAndF3StepsThroughTheMatchesWithTheirCount) {
  OpenTranscript(40);
  {
    // The inner scope lets go of Ctrl before the search text is typed; otherwise the letters would
    // arrive as Ctrl combinations.
    const KeyHeld control(VK_CONTROL);
    ASSERT_TRUE(TypeKey('F'));
  }
  HWND search = GetDlgItem(window, ids::kSearch);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == search; })) << "Ctrl+F goes to the search box";
  // "resume" finds "résumé": lines 3, 13, 23 and 33.
  for (const WORD key : {'R', 'E', 'S', 'U', 'M', 'E'}) ASSERT_TRUE(TypeKey(key));
  ASSERT_TRUE(PumpUntil([&] { return StatusText() == "1 of 4"; })) << StatusText();
  const auto selected = [&] {
    // Starting from -1 searches from the first row, so this gives the lowest selected row, or -1
    // if there is none. Reading 13 after F3 thus also shows that row 3 is no longer selected.
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  };
  EXPECT_EQ(selected(), 3);
  ASSERT_TRUE(TypeKey(VK_F3));
  ASSERT_TRUE(PumpUntil([&] { return StatusText() == "2 of 4"; })) << StatusText();
  EXPECT_EQ(selected(), 13);
  {
    const KeyHeld shift(VK_SHIFT);
    ASSERT_TRUE(TypeKey(VK_F3));
  }
  ASSERT_TRUE(PumpUntil([&] { return StatusText() == "1 of 4"; })) << StatusText();
  EXPECT_EQ(selected(), 3);
  // Ctrl+C in the list: the selected line as text.
  SetFocus(list);
  {
    const KeyHeld control(VK_CONTROL);
    ASSERT_TRUE(TypeKey('C'));
  }
  // The window handles the typed key in this thread's message loop, so messages must run before
  // the clipboard is read.
  PumpFor(200);
  ASSERT_NE(OpenClipboard(nullptr), FALSE);
  std::wstring copied;
  // The clipboard keeps ownership of the handle: it is locked, copied from and unlocked but not
  // freed, and all of that must happen before CloseClipboard.
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
      copied = text;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  EXPECT_EQ(ui::win32::WideToUtf8(copied), "0:07.000\tLine 3 r\xC3\xA9sum\xC3\xA9\r\n");

  // Up and Down step the speed as hot keys; here they move in the list.
  ASSERT_TRUE(TypeKey(VK_DOWN));
  // Two Downs and one Up do not cancel out, so keys taken as speed hot keys would leave the speed
  // off zero.
  ASSERT_TRUE(TypeKey(VK_DOWN));
  ASSERT_TRUE(TypeKey(VK_UP));
  // A hot key would be acted on only after the typing, so checking at once could pass too early.
  PumpFor(300);
  EXPECT_EQ(playback.speed(), 0) << "a key typed here was a hot key";
  EXPECT_TRUE(app.keys_taken()) << "the window takes the keys while it is active";
  EXPECT_EQ(playback.flags().Table(), "1110000") << "Enter or a letter started something";
}

TEST_F(TranscriptWin32Test, TheCueOnDisplayIsKeptInViewUntilAScrollByHand) {
  OpenTranscript(400);
  app.Dispatch([&] { playback.GoToLine(300); });
  ASSERT_TRUE(PumpUntil([&] { return playback.shown_line() == 300; }));
  PumpPending();
  EXPECT_EQ(program.transcript()->follow().current_row(), 300u);
  EXPECT_TRUE(InView(300)) << "top " << TopRow();
  // The exact number of pixels depends on the font and the column widths, so a clear minimum is
  // asked for.
  EXPECT_GT(HighlightIn(300), 100) << "drawn highlighted";
  // Exactly 0 is wanted, not -1, so the rectangle of row 301 must really have been read.
  EXPECT_EQ(HighlightIn(301), 0);
  // Played on: the next cue is brought into view as it shows.
  app.Dispatch([&] { playback.GoToLine(360); });
  ASSERT_TRUE(PumpUntil([&] { return playback.shown_line() == 360; }));
  PumpPending();
  EXPECT_TRUE(InView(360)) << "top " << TopRow();
  EXPECT_GT(HighlightIn(360), 100) << "the highlight moved on";
  // Either 0 or -1 will do here, as the old row may have left the view.
  EXPECT_LE(HighlightIn(359), 0) << "off the row before";

  // The wheel is the user's: the view stays where they put it.
  RECT client{};
  GetClientRect(list, &client);
  POINT centre{client.right / 2, client.bottom / 2};
  // A wheel message carries its position in screen coordinates, unlike the button messages, which
  // use client ones.
  ClientToScreen(list, &centre);
  // A positive delta turns the wheel away from the user, five notches towards the earlier rows.
  SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA * 5), MAKELPARAM(centre.x, centre.y));
  PumpPending();
  EXPECT_FALSE(program.transcript()->follow().following());
  const int top = TopRow();
  // Row 100 is far above the rows around 360, so following it would have to change the top row.
  app.Dispatch([&] { playback.GoToLine(100); });
  ASSERT_TRUE(PumpUntil([&] { return playback.shown_line() == 100; }));
  PumpPending();
  EXPECT_EQ(TopRow(), top) << "not followed";
  EXPECT_EQ(program.transcript()->follow().current_row(), 100u) << "but still the current row";

  PressButton(window, ids::kFollow);
  PumpPending();
  EXPECT_TRUE(program.transcript()->follow().following());
  // No new cue has come since row 100, so pressing the button must itself bring the current row
  // back into view.
  EXPECT_TRUE(InView(100)) << "top " << TopRow();
}

TEST_F(TranscriptWin32Test, ClosedAndOpenedAgainItShowsTheSecondScriptsColumn) {
  OpenTranscript(10);
  PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window) == FALSE; }));
  EXPECT_FALSE(app.keys_taken()) << "closed, it gives the keys back";
  // This cue starts at 2 s, between the first script's cues at 1 s and 3 s, so it takes row 1 to
  // itself and makes 10 rows into 11.
  const ScriptFile second("1\r\n00:00:02,000 --> 00:00:03,000\r\nL\xC3\xADnea\r\n");
  app.Dispatch([&] { playback.OpenSecond(second.path()); });
  app.Dispatch([&] { program.transcript()->Open(); });
  // The same handle is expected to show again: closing hides the window and does not destroy it,
  // so `list` stays valid too.
  ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window) != FALSE; }));
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 11);
  EXPECT_EQ(ui::win32::WideToUtf8(CellText(1, 2)), "L\xC3\xADnea");
  // The window stays open here, so the column and the extra row have to go without another Open().
  app.Dispatch([&] { playback.CloseSecond(); });
  PumpPending();
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2) << "read again as it closed";
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 10);
}

}  // namespace
}  // namespace program_test
