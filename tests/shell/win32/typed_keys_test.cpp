// Hot keys typed for real (through the system's input queue) with the hook
// library installed by the panel: keys typed into the program's own dialogs
// belong to the dialog, keys in the panel and in another program (the
// stand-in player) are hot keys. Also run under a window manager.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/shell/win32/program_run.h"
#include "tests/shell/win32/timed_steps.h"
#include "tests/shell/win32/window_probe.h"
#include "tests/support/win32/key_input.h"
#include "tests/support/win32/message_pump.h"
#include "base/failure.h"

namespace program_test {
namespace {

using telvora::testing::PumpFor;
using telvora::testing::PumpUntil;
using telvora::testing::TypeKey;

// Cues over an hour apart: nothing moves on by itself during a test.
constexpr char kSlowScript[] = "{100000}{100010}A\r\n{200000}{200010}B\r\n";
// Long enough for a report the hook posted to have been handled.
constexpr DWORD kSettleMs = 300;

// Counts the keys this thread reads (releases, so a key counts once it has
// been typed in full), through a hook of this thread only.
class KeyWitness {
 public:
  KeyWitness() : hook_(SetWindowsHookExA(WH_KEYBOARD, &Procedure, nullptr, GetCurrentThreadId())) {
    released_.clear();
  }
  ~KeyWitness() {
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
  }
  KeyWitness(const KeyWitness&) = delete;
  KeyWitness& operator=(const KeyWitness&) = delete;

  bool installed() const { return hook_ != nullptr; }
  int released(WORD vk) const { return released_[vk]; }

 private:
  static LRESULT CALLBACK Procedure(int code, WPARAM vk, LPARAM flags) {
    if (code == HC_ACTION && (static_cast<DWORD>(flags) & 0x80000000u) != 0) ++released_[vk];
    return CallNextHookEx(nullptr, code, vk, flags);
  }
  static inline std::map<WPARAM, int> released_;
  HHOOK hook_;
};

HWND ChildOfClass(HWND parent, const char* class_name) {
  struct Search {
    const char* class_name;
    HWND found;
  } search{class_name, nullptr};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        if (ClassOf(child) != s.class_name || !IsWindowVisible(child)) return TRUE;
        s.found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The window with this thread's keyboard focus has `root` as its top level.
bool FocusIsIn(HWND root) {
  HWND focus = GetFocus();
  return focus != nullptr && GetAncestor(focus, GA_ROOT) == root;
}

bool BringForward(HWND window) {
  return PumpUntil([&] {
    SetForegroundWindow(window);
    return GetForegroundWindow() == window;
  });
}

// The stand-in player (hotkey_test_player.exe beside this program): a
// window of another process that takes the focus and ends with the code of
// the first key typed into it.
class Player {
 public:
  Player() {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file(path, length);
    std::string command = "\"" + file.substr(0, file.find_last_of('\\') + 1) +
                          "hotkey_test_player.exe\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info_)) {
      CloseHandle(info_.hThread);
    }
  }
  ~Player() {
    if (info_.hProcess == nullptr) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(info_.hProcess, 0);
    CloseHandle(info_.hProcess);
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Started and holding the foreground.
  bool InFront() {
    if (info_.hProcess == nullptr) return false;
    return PumpUntil([&] {
      HWND window = FindVisible("TelvoraTestPlayer", nullptr, info_.dwProcessId);
      if (window == nullptr) return false;
      SetForegroundWindow(window);
      DWORD process = 0;
      GetWindowThreadProcessId(GetForegroundWindow(), &process);
      return process == info_.dwProcessId;
    }, 15000);
  }
  // The key the player read, once it has ended; -1 if it never did.
  int KeyRead() {
    if (!PumpUntil([&] { return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }, 10000)) {
      return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    return static_cast<int>(code);
  }

 private:
  PROCESS_INFORMATION info_{};
};

class TypedKeysTest : public ProgramTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(witness.installed());
    ASSERT_TRUE(StartUp());
  }

  // Opens the file dialog with a click on the Open hot spot and runs
  // `in_dialog` on it (inside its loop) until it returns true; true once the
  // dialog is gone.
  bool WithOpenDialog(const std::function<bool(HWND)>& in_dialog) {
    HWND dialog = nullptr;
    TimedSteps steps({[&] {
                        dialog = FindVisible("#32770");
                        return dialog != nullptr && FocusIsIn(dialog);
                      },
                      [&] { return in_dialog(dialog); }});
    PostClick(WindowOf(panel), CentreOf(ControlNamed(panel, "Abrir")));
    const bool done = PumpUntil([&] { return steps.finished() && !IsWindow(dialog); }, 10000);
    EXPECT_TRUE(done) << "steps done: " << steps.done();
    return done;
  }

  KeyWitness witness;
};

TEST_F(TypedKeysTest, EnterInTheOpenDialogOpensTheFileAndNothingPlaysUntilPlay) {
  const ScriptFile script(kSlowScript);
  bool typed = false;
  ASSERT_TRUE(WithOpenDialog([&](HWND dialog) {
    if (!typed) {
      HWND name_box = ChildOfClass(dialog, "Edit");
      if (name_box == nullptr) return false;
      SendMessageA(name_box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(script.path().c_str()));
      SetFocus(name_box);
      typed = TypeKey(VK_RETURN);
    }
    return typed;
  }));
  PumpFor(kSettleMs);
  EXPECT_EQ(witness.released(VK_RETURN), 1);
  EXPECT_EQ(
      panel.open_dialog().file_name.substr(panel.open_dialog().file_name.find_last_of('\\') + 1),
      script.path().substr(script.path().find_last_of('\\') + 1))
      << "the file was opened";
  EXPECT_EQ(playback.flags().Table(), "1110000") << "opened, not playing";
  EXPECT_FALSE(ControlNamed(panel, "Play1").visible());
}

TEST_F(TypedKeysTest, UpAndDownInTheDialogsFileListLeaveTheSpeedAlone) {
  const ScriptFile script(kSlowScript);  // at least one file to move through
  int step = 0;
  ASSERT_TRUE(WithOpenDialog([&](HWND dialog) {
    switch (step) {
      case 0: {
        HWND list = ChildOfClass(dialog, "SysListView32");
        if (list == nullptr) return false;
        SetFocus(list);
        if (!FocusIsIn(dialog)) return false;
        for (int vk : {VK_DOWN, VK_DOWN, VK_UP, VK_DOWN}) TypeKey(static_cast<WORD>(vk));
        ++step;
        return false;
      }
      case 1:
        if (witness.released(VK_DOWN) < 3 || witness.released(VK_UP) < 1) return false;
        PressButton(dialog, IDCANCEL);
        return true;
      default:
        return true;
    }
  }));
  PumpFor(kSettleMs);
  EXPECT_EQ(playback.speed(), 0);
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "AcelLbl").text(), "Speed: 0");
}

TEST_F(TypedKeysTest, EnterOrSpaceOnAFailureReportDismissesItAndNothingMore) {
  const ScriptFile script(kSlowScript);
  ASSERT_TRUE(OpenThroughDialog(script.path()));
  struct Case {
    const char* what;
    WORD key;
    bool playing;  // Space acts only while playing, Enter only while stopped
  };
  for (const Case c : {Case{"Enter while stopped", VK_RETURN, false},
                       Case{"Space while playing", VK_SPACE, true}}) {
    SCOPED_TRACE(c.what);
    if (c.playing) {
      app.Dispatch([this] { playback.Play(); });
      ASSERT_EQ(playback.flags().Table(), "0011111");
    }
    const std::string flags = playback.flags().Table();
    const int typed_before = witness.released(c.key);
    int reports = 0;
    HWND box = nullptr;
    TimedSteps steps({[&] {
                        box = FindVisible("#32770", "Telvora");
                        if (box == nullptr || !FocusIsIn(box)) return false;
                        ++reports;
                        return TypeKey(c.key);
                      }});
    // The report of a failing handler runs its loop inside the dispatch.
    app.Dispatch([] { throw base::Failure("Bad line"); });
    ASSERT_TRUE(PumpUntil([&] { return steps.finished() && !IsWindowVisible(box); }));
    PumpFor(kSettleMs);
    EXPECT_EQ(witness.released(c.key), typed_before + 1) << "the key closed the report";
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(FindVisible("#32770", "Telvora"), nullptr) << "no second report";
    EXPECT_EQ(playback.flags().Table(), flags);
    EXPECT_FALSE(ControlNamed(panel, "Pausa1").visible());
  }
}

TEST(TypedKeysOnSplash, ArrowKeysOnTheSplashLeaveTheSpeedAlone) {
  KeyWitness witness;
  ASSERT_TRUE(witness.installed());
  ProgramRun run;
  ASSERT_TRUE(run.StartUp([&] {
    HWND splash_window = ProgramRun::WindowOf(run.splash);
    if (!FocusIsIn(splash_window) && GetActiveWindow() != splash_window) return;
    const int before = witness.released(VK_UP);
    TypeKey(VK_UP);
    TypeKey(VK_UP);
    PumpUntil([&] { return witness.released(VK_UP) >= before + 2; }, 2000);
  }));
  PumpFor(kSettleMs);
  EXPECT_EQ(run.playback.speed(), 0);
}

TEST_F(TypedKeysTest, KeysTypedIntoThePanelAreHotKeys) {
  ASSERT_TRUE(BringForward(WindowOf(panel)));
  TypeKey(VK_UP);
  TypeKey(VK_UP);
  EXPECT_TRUE(PumpUntil([&] { return playback.speed() == 2; }, 3000))
      << "speed " << playback.speed();
}

TEST_F(TypedKeysTest, EnterAndSpaceInAnotherProgramPlayAndPause) {
  const ScriptFile script(kSlowScript);
  ASSERT_TRUE(OpenThroughDialog(script.path()));
  {
    Player player;
    ASSERT_TRUE(player.InFront()) << "the player never got the focus";
    ASSERT_TRUE(TypeKey(VK_RETURN));
    EXPECT_EQ(player.KeyRead(), VK_RETURN) << "the player still gets the key";
    EXPECT_TRUE(PumpUntil([&] { return playback.flags().Table() == "0011111"; }, 3000))
        << playback.flags().Table();
  }
  {
    Player player;
    ASSERT_TRUE(player.InFront());
    ASSERT_TRUE(TypeKey(VK_SPACE));
    EXPECT_EQ(player.KeyRead(), VK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return playback.flags().Table() == "0101000"; }, 3000))
        << playback.flags().Table();
    EXPECT_TRUE(ControlNamed(panel, "Pausa1").visible());
  }
}

// Hot keys act on the user's typing in every program: Scroll Lock, typed
// into that program too, turns them off and on again.
TEST_F(TypedKeysTest, ScrollLockInAnotherProgramTurnsTheOtherKeysOffAndOn) {
  const ScriptFile script(kSlowScript);
  ASSERT_TRUE(OpenThroughDialog(script.path()));
  struct Step {
    WORD key;
    bool enabled_after;
    const char* flags_after;
  };
  for (const Step& step : {Step{VK_SCROLL, false, "1110000"}, Step{VK_RETURN, false, "1110000"},
                           Step{VK_SCROLL, true, "1110000"}, Step{VK_RETURN, true, "0011111"}}) {
    Player player;
    ASSERT_TRUE(player.InFront()) << "the player never got the focus";
    ASSERT_TRUE(TypeKey(step.key));
    EXPECT_EQ(player.KeyRead(), step.key) << "the player still gets the key";
    PumpUntil([&] { return panel.hotkeys.enabled() == step.enabled_after; }, 3000);
    PumpFor(kSettleMs);
    EXPECT_EQ(panel.hotkeys.enabled(), step.enabled_after) << step.key;
    EXPECT_EQ(playback.flags().Table(), step.flags_after) << step.key;
  }
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "HotkeysLbl").text(), "Keys: on");
}

}  // namespace
}  // namespace program_test
