// The hot-key message on the panel: atom in, action out, atom deleted.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../panel/program_fixture.h"
#include "hook_contract/key_names.h"
#include "hotkeys/hotkey_bridge.h"
#include "overlay/action_notice.h"
#include "playback/idle_banner.h"

namespace telvora::testing {
namespace {

class BridgeTest : public ProgramFixture {
 protected:
  // Posts the hot-key message with a fresh atom named `name`.
  void Key(const std::string& name) {
    const uint16_t atom = backend.AddAtom(name);
    panel.OnWindowMessage(hotkeys::kHotkeyMessage, 0, atom);
    EXPECT_EQ(backend.atoms.count(atom), 0u) << name << ": the atom must be deleted";
  }
};

// Behind one of the program's modal windows the transport keys do nothing:
// the run does not start behind the open dialog, and the file chosen in it
// loads into the stopped state. The speed steps still act.
TEST_F(BridgeTest, TransportKeysWaitWhileAModalWindowIsUp) {
  const struct {
    const char* what;
    std::function<void()> show_modal;  // runs the window; `keys` while it is up
  } cases[] = {
      {"the open dialog", [&] { panel.Button1Click(); }},
      {"a failure report", [&] { app.ReportFailure("Cannot open file x"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open();  // stopped, with a script
    const std::string before = Flags();
    const int speed = playback.speed();
    const auto keys = [&] {
      for (const char* key : {"VK_RETURN", "VK_SPACE", "VK_RIGHT", "VK_LEFT", "VK_CONTROL",
                              "VK_RETURN", "VK_S", "VK_UP"}) {
        Key(key);
      }
      EXPECT_EQ(Flags(), before) << "the transport moved behind the window";
      EXPECT_FALSE(playback.change_pending());
    };
    backend.while_open_dialog = [&](const ui::OpenDialogRequest&) { keys(); };
    backend.while_message_box = [&](const ui::MessageBoxRequest&) { keys(); };
    c.show_modal();
    backend.while_open_dialog = nullptr;
    backend.while_message_box = nullptr;
    EXPECT_EQ(playback.speed(), speed + 1);
    EXPECT_EQ(Flags(), "1110000");
    // Once the window is gone the keys act again.
    Key("VK_RETURN");
    EXPECT_EQ(Flags(), "0011111");
    Key("VK_S");
  }
}

// The script chosen in the open dialog starts from the stopped state even
// when a run was started behind the dialog (by a caller that does not look
// at the modal window).
TEST_F(BridgeTest, ScriptChosenWhileARunGoesOnLoadsStopped) {
  Open();
  backend.while_open_dialog = [&](const ui::OpenDialogRequest&) {
    playback.PressPlay();
    backend.AdvanceBy(7000);
  };
  Open("{100}{150}New\r\n");
  EXPECT_EQ(Flags(), "1110000");
  EXPECT_FALSE(playback.change_pending() || playback.hide_pending());
  EXPECT_EQ(overlay.Label2.text(), kIdleBanner);
  backend.while_open_dialog = nullptr;
  Key("VK_RETURN");
  backend.AdvanceBy(7000);
  EXPECT_EQ(overlay.Label2.text(), "New");
}

TEST_F(BridgeTest, PanelCreationInstallsTheHookOnce) {
  EXPECT_EQ(backend.hooks_installed, 1);
  EXPECT_TRUE(panel.hotkeys.installed());
  EXPECT_EQ(backend.hooks_removed, 0);
}

TEST_F(BridgeTest, ZeroLParamAndOtherMessagesDoNothing) {
  Open();
  backend.atoms[0xC001] = "VK_RETURN";
  panel.OnWindowMessage(hotkeys::kHotkeyMessage, 0, 0);
  panel.OnWindowMessage(hotkeys::kHotkeyMessage + 1, 0, 0xC001);
  EXPECT_EQ(backend.atoms.size(), 1u);
  EXPECT_EQ(Flags(), "1110000");
}

TEST_F(BridgeTest, AtomsNotNamedAfterAKeyAreLeftAloneAndIgnored) {
  Open();
  // Any program can post the message: another program's atom is not ours
  // to delete.
  for (const char* name : {"vk_up", "VK_PRIOR", "VK_RETURN ", "VK_", "Other program's atom"}) {
    const uint16_t atom = backend.AddAtom(name);
    panel.OnWindowMessage(hotkeys::kHotkeyMessage, 0, atom);
    EXPECT_EQ(backend.atoms.count(atom), 1u) << name;
  }
  panel.OnWindowMessage(hotkeys::kHotkeyMessage, 0, 0xBEEF);  // no such atom
  EXPECT_EQ(Flags(), "1110000");
  EXPECT_EQ(playback.speed(), 0);
}

TEST_F(BridgeTest, OnlyStringAtomLParamsAreRead) {
  Open();
  const uint16_t atom = backend.AddAtom("VK_RETURN");
  ASSERT_EQ(atom, 0xC000);
  const uint16_t top = 0xFFFF;
  backend.atoms[top] = "VK_UP";
  backend.atoms[0xBFFF] = "VK_RETURN";  // below the string atoms: an integer atom
  struct Case {
    int64_t lparam;
    const char* what;
  };
  const Case refused[] = {
      {0, "zero"},
      {0xBFFF, "an integer atom"},
      {0x1C000, "a string atom with bit 16 set"},
      {int64_t{1} << 32 | 0xC000, "a string atom with bit 32 set"},
      {static_cast<int64_t>(0xFFFFFFFF0000C000u), "a string atom under high bits"},
      {-1, "all bits set"},
  };
  for (const Case& c : refused) {
    panel.OnWindowMessage(hotkeys::kHotkeyMessage, 0, c.lparam);
    EXPECT_EQ(Flags(), "1110000") << c.what;
  }
  EXPECT_EQ(backend.atoms.size(), 3u) << "nothing deleted";

  // The ends of the range are read.
  panel.OnWindowMessage(hotkeys::kHotkeyMessage, 0, top);
  EXPECT_EQ(playback.speed(), 1);
  panel.OnWindowMessage(hotkeys::kHotkeyMessage, 0, atom);
  EXPECT_EQ(Flags(), "0011111");
  EXPECT_EQ(backend.atoms.size(), 1u);
}

TEST_F(BridgeTest, SpeedKeysWorkInEveryStateEvenWithNoScript) {
  Key("VK_UP");
  Key("VK_UP");
  Key("VK_DOWN");
  EXPECT_EQ(playback.speed(), 1);
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "AcelLbl").text(), "Speed: 1");
}

TEST_F(BridgeTest, TransportKeysFollowTheEnabledFlags) {
  Open("{100}{150}A\r\n{200}{250}B\r\n{300}{350}C\r\n");
  Key("VK_SPACE");  // Pause disabled: nothing, not even the picture
  EXPECT_FALSE(ControlNamed(panel, "Pausa1").visible());
  Key("VK_RETURN");
  EXPECT_TRUE(ControlNamed(panel, "Play1").visible());
  EXPECT_EQ(Flags(), "0011111");
  Key("VK_RETURN");  // while playing: nothing
  EXPECT_EQ(Flags(), "0011111");

  backend.AdvanceBy(7000);
  Key("VK_RIGHT");
  backend.AdvanceBy(1);
  EXPECT_EQ(overlay.Label2.text(), "B");
  Key("VK_LEFT");
  backend.AdvanceBy(1);
  EXPECT_EQ(overlay.Label2.text(), "A");
  Key("VK_CONTROL");
  backend.AdvanceBy(1);
  EXPECT_EQ(overlay.Label2.text(), "A");
  EXPECT_EQ(playback.next_cue(), 1);

  Key("VK_SPACE");
  EXPECT_TRUE(ControlNamed(panel, "Pausa1").visible());
  EXPECT_EQ(Flags(), "0101000");
  Key("VK_SPACE");
  EXPECT_FALSE(ControlNamed(panel, "Pausa1").visible());
  EXPECT_EQ(Flags(), "0011111");

  Key("VK_S");
  EXPECT_FALSE(ControlNamed(panel, "Play1").visible());
  EXPECT_EQ(Flags(), "1110000");
}

// What a key did, on the overlay for a moment: the panel is often behind a
// full-screen player.
TEST_F(BridgeTest, EachActionShowsItsNoticeOnTheOverlay) {
  Open("{100}{150}A\r\n{200}{250}B\r\n{300}{350}C\r\n{9000}{9050}D\r\n");
  const ActionNotice& notice = program.action_notice();
  EXPECT_FALSE(notice.shown());
  struct Step {
    const char* key;
    const char* notice;  // nullptr: the key does nothing now, and says nothing
  };
  const Step steps[] = {
      {"VK_SPACE", nullptr},  // Pause is disabled while stopped
      {"VK_S", "Stop"},       // Stop is enabled once a script is held
      {"VK_RETURN", "Play"},
      {"VK_RETURN", nullptr},  // already playing
      {"VK_UP", "Speed +1"},
      {"VK_DOWN", "Speed 0"},
      {"VK_DOWN", "Speed -1"},
      {"VK_RIGHT", "Next"},
      {"VK_LEFT", "Previous"},
      {"VK_CONTROL", "Sync"},
      {"VK_SPACE", "Paused"},
      {"VK_SPACE", "Playing"},
      {"VK_S", "Stop"},
      {"VK_CONTROL", nullptr},  // Sync is disabled while stopped
  };
  for (const Step& step : steps) {
    backend.AdvanceBy(ActionNotice::kShownMs);  // the last notice is gone
    ASSERT_FALSE(notice.shown()) << step.key;
    Key(step.key);
    if (step.notice == nullptr) {
      EXPECT_FALSE(notice.shown()) << step.key;
    } else {
      EXPECT_TRUE(notice.shown()) << step.key;
      EXPECT_EQ(notice.text_label().text(), step.notice) << step.key;
    }
  }
}

TEST_F(BridgeTest, NoticeShowsForItsTimeOnTheClockAndANewOneStartsAfresh) {
  const ActionNotice& notice = program.action_notice();
  Key("VK_UP");
  backend.AdvanceBy(ActionNotice::kShownMs - 1);
  EXPECT_TRUE(notice.shown());
  backend.AdvanceBy(1);
  EXPECT_FALSE(notice.shown());

  Key("VK_UP");
  backend.AdvanceBy(1000);
  Key("VK_UP");  // replaces the first, for its whole time
  EXPECT_EQ(notice.text_label().text(), "Speed +3");
  backend.AdvanceBy(ActionNotice::kShownMs - 1);
  EXPECT_TRUE(notice.shown());
  backend.AdvanceBy(1);
  EXPECT_FALSE(notice.shown());
  // It lies over the strip's letters, drawn in the overlay.
  EXPECT_EQ(&overlay, &notice.text_label().owner());
}

// Hot keys act on the user's typing in every program: Scroll Lock turns them
// off, and on again; the panel says which.
TEST_F(BridgeTest, ToggleKeyTurnsTheOtherKeysOffAndOnAgain) {
  Open("{100}{150}A\r\n{200}{250}B\r\n{300}{350}C\r\n");
  const ActionNotice& notice = program.action_notice();
  EXPECT_TRUE(panel.hotkeys.enabled());
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "HotkeysLbl").text(), "Keys: on");

  Key("VK_SCROLL");
  EXPECT_FALSE(panel.hotkeys.enabled());
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "HotkeysLbl").text(), "Keys: off");
  EXPECT_EQ(notice.text_label().text(), "Hot keys off");
  backend.AdvanceBy(ActionNotice::kShownMs);

  // Every other key is the other program's alone now.
  for (const char* key :
       {"VK_RETURN", "VK_UP", "VK_DOWN", "VK_S", "VK_SPACE", "VK_CONTROL", "VK_LEFT", "VK_RIGHT"}) {
    Key(key);
    EXPECT_EQ(Flags(), "1110000") << key;
    EXPECT_EQ(playback.speed(), 0) << key;
    EXPECT_FALSE(notice.shown()) << key;
  }
  EXPECT_FALSE(ControlNamed(panel, "Play1").visible());

  Key("VK_SCROLL");
  EXPECT_TRUE(panel.hotkeys.enabled());
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "HotkeysLbl").text(), "Keys: on");
  EXPECT_EQ(notice.text_label().text(), "Hot keys on");
  Key("VK_RETURN");
  EXPECT_EQ(Flags(), "0011111");
}

// A backend that watches the keys in the program's own process (X11's raw
// keys) hands each one over by a call: no atom, and the rules of the message.
TEST_F(BridgeTest, KeysReportedByCallActAsTheMessageDoes) {
  const struct {
    const char* what;
    std::function<void(const char* name)> press;
  } ways[] = {
      {"the message", [&](const char* name) { Key(name); }},
      {"a call",
       [&](const char* name) {
         ASSERT_TRUE(backend.PressHotKey(*hotkeys::HotkeyCodeFor(name))) << "no hook";
         EXPECT_TRUE(backend.atoms.empty()) << name;
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    Open("{100}{150}A\r\n{200}{250}B\r\n");
    way.press("VK_RETURN");
    EXPECT_EQ(Flags(), "0011111");
    EXPECT_EQ(program.action_notice().text_label().text(), "Play");
    way.press("VK_UP");
    EXPECT_EQ(playback.speed(), 1);
    // Behind a modal window the transport waits; the speed steps act.
    backend.while_message_box = [&](const ui::MessageBoxRequest&) {
      way.press("VK_S");
      way.press("VK_DOWN");
    };
    app.ReportFailure("Cannot open file x");
    backend.while_message_box = nullptr;
    EXPECT_EQ(Flags(), "0011111");
    EXPECT_EQ(playback.speed(), 0);
    // Off, the keys do nothing but the toggle.
    way.press("VK_SCROLL");
    way.press("VK_S");
    EXPECT_EQ(Flags(), "0011111");
    way.press("VK_SCROLL");
    way.press("VK_S");
    EXPECT_EQ(Flags(), "1110000");
  }
}

TEST_F(BridgeTest, PanelReadOutTurnsHotKeysOffAndOnWhenClicked) {
  backend.Click(panel, CentreOf(ControlNamed<ui::Label>(panel, "HotkeysLbl")));
  EXPECT_FALSE(panel.hotkeys.enabled());
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "HotkeysLbl").text(), "Keys: off");
  EXPECT_EQ(program.action_notice().text_label().text(), "Hot keys off");
  Key("VK_UP");
  EXPECT_EQ(playback.speed(), 0);
  backend.Click(panel, CentreOf(ControlNamed<ui::Label>(panel, "HotkeysLbl")));
  EXPECT_TRUE(panel.hotkeys.enabled());
  Key("VK_UP");
  EXPECT_EQ(playback.speed(), 1);
}

TEST(BridgeShutDown, PanelDestructionRemovesTheHook) {
  ui::headless::HeadlessBackend backend;
  ui::Application app{backend};
  {
    Program program{app, {}};
    EXPECT_EQ(backend.hooks_removed, 0);
  }
  EXPECT_EQ(backend.hooks_installed, 1);
  EXPECT_EQ(backend.hooks_removed, 1);
  // The removed hook reports no more keys to the bridge that is gone.
  EXPECT_FALSE(backend.PressHotKey(hotkeys::kVkReturn));
}

TEST(BridgeStartUp, RefusedHookIsReportedOnceAndTheRunGoesOnWithoutHotKeys) {
  ui::headless::HeadlessBackend backend;
  backend.hook_refusal = "Access denied.";
  ui::Application app{backend};
  Program program{app, {}};
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  EXPECT_EQ(backend.message_boxes[0].text, "Hot keys are not available: Access denied.");
  EXPECT_EQ(backend.message_boxes[0].caption, "Telvora");
  EXPECT_FALSE(app.terminated());
  EXPECT_FALSE(program.panel().hotkeys.installed());
  bool loop_ran = false;
  backend.loop_body = [&] { loop_ran = true; };
  program.Run();
  EXPECT_TRUE(loop_ran);
  EXPECT_EQ(backend.message_boxes.size(), 1u) << "reported once";
  EXPECT_EQ(backend.hooks_installed, 0);
}

TEST(BridgeStartUp, MissingLibraryTellsTheUserAndEndsTheRunAfterStartUp) {
  ui::headless::HeadlessBackend backend;
  backend.hook_library_present = false;
  ui::Application app{backend};
  Program program{app, {}};
  ASSERT_EQ(backend.message_boxes.size(), 1u);
  // The words users know, then the file looked for and the system's reason.
  EXPECT_EQ(backend.message_boxes[0].text,
            "No se puede cargar Telvora.Dll\nTelvDll.dll: No such file or directory");
  EXPECT_EQ(backend.message_boxes[0].caption, "Error");
  EXPECT_EQ(backend.message_boxes[0].icon, ui::MessageIcon::kNone);
  EXPECT_EQ(backend.message_boxes[0].owner, nullptr);
  EXPECT_TRUE(app.terminated());
  // The rest of start-up still runs: every window exists, the overlay is
  // shown and placed, and the loop then ends at once.
  ASSERT_EQ(app.forms().size(), 4u);
  bool loop_ran = false;
  backend.loop_body = [&] { loop_ran = true; };
  program.Run();
  EXPECT_FALSE(loop_ran);
  EXPECT_TRUE(program.overlay().visible());
  EXPECT_FALSE(program.overlay().FirstActivation);
  EXPECT_EQ(program.overlay().bounds().width, 1004);
  EXPECT_EQ(backend.hooks_installed, 0);
}

}  // namespace
}  // namespace telvora::testing
