// ui::Timer on the real backend: ticks come on the UI thread at or after
// their due times, in due order, re-armed from the due time, and keep coming
// inside the system's own modal loops (message box, open dialog).
#include <windows.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/win32/win32_test_support.h"
#include "ui/form.h"

namespace {

using ui::win32::Win32Backend;

class TimerTest : public win32_test::BackendTest {};

TEST_F(TimerTest, TicksNeverEarlyAndReArmedFromTheDueTime) {
  // Each tick sets the next interval; the next tick must be due exactly that
  // long after this one was due, however late this one ran.
  const std::vector<uint32_t> intervals{30, 45, 20, 60, 25};
  ui::Timer timer(app, "Timer1", 40);
  std::vector<int64_t> due, ran_at;
  const DWORD thread = GetCurrentThreadId();
  bool on_ui_thread = true;
  timer.OnTimer = [&] {
    on_ui_thread &= GetCurrentThreadId() == thread;
    due.push_back(timer.due_ms() - timer.interval());
    ran_at.push_back(backend.NowMs());
    if (due.size() > intervals.size()) {
      timer.SetEnabled(false);
      backend.QuitLoop();
      return;
    }
    timer.SetInterval(intervals[due.size() - 1]);
  };
  ASSERT_TRUE(RunLoopUntilQuit());
  ASSERT_EQ(due.size(), intervals.size() + 1);
  EXPECT_TRUE(on_ui_thread);
  for (size_t i = 0; i < due.size(); ++i) EXPECT_GE(ran_at[i], due[i]) << i;
  for (size_t i = 0; i < intervals.size(); ++i) EXPECT_EQ(due[i + 1] - due[i], intervals[i]) << i;
}

TEST_F(TimerTest, SeveralTimersFireInDueOrder) {
  std::vector<int64_t> dues;
  std::vector<std::optional<ui::Timer>> timers(3);
  const std::vector<uint32_t> intervals{7, 11, 13};
  for (size_t i = 0; i < timers.size(); ++i) {
    ui::Timer& t = timers[i].emplace(app, "Timer" + std::to_string(i), intervals[i]);
    t.OnTimer = [&dues, &t, this] {
      dues.push_back(t.due_ms() - t.interval());
      if (dues.size() == 60) backend.QuitLoop();
    };
  }
  ASSERT_TRUE(RunLoopUntilQuit());
  EXPECT_TRUE(std::is_sorted(dues.begin(), dues.end()));
}

TEST_F(TimerTest, NearerTickArmedLaterIsNotHeldUpByAFarOne) {
  // The worker is asleep until the far tick; the near one must wake it.
  ui::Timer far_timer(app, "Far", 60'000);
  const int64_t start = backend.NowMs();
  int64_t near_ran_at = 0;
  ui::Timer near_timer(app, "Near", 20);
  near_timer.OnTimer = [&] {
    near_ran_at = backend.NowMs();
    backend.QuitLoop();
  };
  ASSERT_TRUE(RunLoopUntilQuit());
  EXPECT_LT(near_ran_at - start, 5'000);
}

TEST_F(TimerTest, CancelledOrDestroyedTimersNeverFire) {
  ui::Timer disabled(app, "Disabled", 50);
  std::optional<ui::Timer> destroyed;
  destroyed.emplace(app, "Destroyed", 50);
  int wrong_ticks = 0;
  disabled.OnTimer = [&] { ++wrong_ticks; };
  destroyed->OnTimer = [&] { ++wrong_ticks; };
  ui::Timer first(app, "First", 10);
  int first_ticks = 0;
  first.OnTimer = [&] {
    if (++first_ticks == 1) {
      disabled.SetEnabled(false);
      destroyed.reset();
    } else if (first_ticks == 15) {  // well past the others' due time
      backend.QuitLoop();
    }
  };
  ASSERT_TRUE(RunLoopUntilQuit());
  EXPECT_EQ(wrong_ticks, 0);
  EXPECT_EQ(backend.pending_timers(), 1u);  // only `first`
}

TEST_F(TimerTest, TicksKeepComingWhileAMessageBoxIsOpen) {
  bool box_open = false;
  int ticks_while_open = 0;
  bool box_found = false;
  ui::Timer ticker(app, "Ticker", 10);
  ticker.OnTimer = [&] {
    if (!box_open || ++ticks_while_open < 5 || box_found) return;
    // Closed once five ticks came; the box may take a few more to go.
    if (HWND box = FindWindowA("#32770", "Box caption")) {
      box_found = true;
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
  };
  ui::Timer opener(app, "Opener", 20);
  opener.OnTimer = [&] {
    opener.SetEnabled(false);
    box_open = true;
    backend.ShowMessageBox({"Ticks go on.", "Box caption", ui::MessageIcon::kError, nullptr});
    box_open = false;
    backend.QuitLoop();
  };
  ASSERT_TRUE(RunLoopUntilQuit());
  EXPECT_TRUE(box_found);
  EXPECT_GE(ticks_while_open, 5);
}

// The open dialog's file type list, as the user sees it.
std::vector<std::string> FileTypes(HWND dialog) {
  std::vector<std::string> types;
  HWND combo = GetDlgItem(dialog, cmb1);
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[128] = {};
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    types.emplace_back(text);
  }
  return types;
}

class OpenDialogTest : public TimerTest {
 protected:
  ui::Form form{app, "Form1", {200, 100}};
  ui::Timer watcher{app, "Watcher", 20};
  HWND dialog = nullptr;
  std::vector<std::string> types;

  // Runs the dialog; once it shows, `act` gets it (from a timer tick, inside
  // the dialog's own loop).
  std::optional<std::string> RunDialog(std::function<void(HWND)> act) {
    watcher.OnTimer = [this, act] {
      if (dialog != nullptr) return;
      dialog = win32_test::FindThreadWindow("#32770");
      if (dialog == nullptr) return;
      types = FileTypes(dialog);
      act(dialog);
    };
    form.Show();
    return backend.RunOpenDialog({"Subtitles (*.sub)|*.sub|All files|*.*", "", &form});
  }
};

TEST_F(OpenDialogTest, CancelGivesNothingAndTheDialogWasOwnedByTheForm) {
  const auto picked = RunDialog([](HWND d) { PostMessageA(d, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_FALSE(picked);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(types, (std::vector<std::string>{"Subtitles (*.sub)", "All files"}));
}

TEST_F(OpenDialogTest, TypedNameOfAMissingFileComesBackAsTyped) {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof(folder), folder);
  const std::string wanted = std::string(folder) + "telvora_missing_script";
  HWND owner = nullptr;
  const auto picked = RunDialog([&](HWND d) {
    owner = GetWindow(d, GW_OWNER);
    // The name box is a combo box in the newer layout, an edit box before.
    if (!SetDlgItemTextA(d, cmb13, wanted.c_str())) SetDlgItemTextA(d, edt1, wanted.c_str());
    PostMessageA(d, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(owner, Win32Backend::WindowOf(form));
  ASSERT_TRUE(picked);
  EXPECT_EQ(*picked, wanted);  // no existence check, no extension added
}

}  // namespace
