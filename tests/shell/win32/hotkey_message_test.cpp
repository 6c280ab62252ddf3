// Hot keys through the real message path: the message the hook library
// posts to the panel window, with a global atom naming the key.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hook_contract/panel_contact.h"
#include "tests/support/win32/message_pump.h"
#include "tests/shell/win32/program_run.h"

namespace program_test {
namespace {

using telvora::testing::PumpFor;
using telvora::testing::PumpPending;
using telvora::testing::PumpUntil;

// As the hook library posts it.
constexpr UINT kHotkeyMessage = hotkeys::kHotkeyMessage;

class HotkeyMessageTest : public ProgramTest {
 protected:
  void SetUp() override { ASSERT_TRUE(StartUp()); }

  // A key as the hook library reports it: a fresh atom named after the key,
  // posted to the panel window, which must read it and delete it.
  void Key(const char* name) {
    ASSERT_EQ(GlobalFindAtomA(name), 0) << name << ": an atom left over";
    const ATOM atom = GlobalAddAtomA(name);
    ASSERT_NE(atom, 0);
    PostMessageA(WindowOf(panel), kHotkeyMessage, 0, atom);
    EXPECT_TRUE(PumpUntil([&] { return GlobalFindAtomA(name) == 0; }, 2000))
        << name << ": the atom must be deleted";
    PumpPending();
  }

  // A key that has the scheduler put up a cue 1 ms later: true once that
  // cue is up, with `next` the line after it. The count of cues shown tells a
  // cue shown again from one left standing. Notes the cue as the overlay
  // shows it.
  bool KeyShowsCue(const char* name, int32_t next) {
    const uint64_t shown_before = playback.cues_shown();
    Key(name);
    const bool done = PumpUntil(
        [&] { return playback.next_cue() == next && playback.cues_shown() > shown_before; },
        2000);
    if (done) shown.push_back(overlay.Label2.text());
    return done;
  }

  std::vector<std::string> shown;  // cues in the order they were put up
};

TEST_F(HotkeyMessageTest, HookLibraryIsLoadedFromTheProgramsOwnFolder) {
  EXPECT_TRUE(panel.hotkeys.installed());
  HMODULE library = GetModuleHandleA("TelvDll.dll");
  ASSERT_NE(library, nullptr);
  char library_path[MAX_PATH] = {};
  char program_path[MAX_PATH] = {};
  GetModuleFileNameA(library, library_path, MAX_PATH);
  GetModuleFileNameA(nullptr, program_path, MAX_PATH);
  const std::string library_file(library_path);
  const std::string program_file(program_path);
  EXPECT_EQ(library_file.substr(0, library_file.find_last_of('\\')),
            program_file.substr(0, program_file.find_last_of('\\')));
}

TEST_F(HotkeyMessageTest, SpeedKeysWorkWithNoScriptLoaded) {
  ASSERT_EQ(playback.flags().Table(), "1000000");
  Key("VK_UP");
  Key("VK_UP");
  Key("VK_DOWN");
  EXPECT_EQ(playback.speed(), 1);
  EXPECT_EQ(ControlNamed<ui::Label>(panel, "AcelLbl").text(), "Speed: 1");
}

TEST_F(HotkeyMessageTest, OtherNamesMissingAtomsAndOtherMessagesDoNothing) {
  const ScriptFile script("{100}{150}A\r\n{200}{250}B\r\n");
  ASSERT_TRUE(OpenThroughDialog(script.path()));
  ASSERT_EQ(playback.flags().Table(), "1110000");

  // Key names are matched exactly: atoms ignore case, the panel does not.
  // Any program can post the message, so an atom that names no key is
  // someone else's and stays.
  for (const char* name : {"vk_up", "VK_PRIOR", "VK_RETURN "}) {
    const ATOM atom = GlobalAddAtomA(name);
    ASSERT_NE(atom, 0);
    PostMessageA(WindowOf(panel), kHotkeyMessage, 0, atom);
    PumpFor(100);
    EXPECT_EQ(GlobalFindAtomA(name), atom) << name << ": not ours to delete";
    GlobalDeleteAtom(atom);
  }
  // A key's atom under bits above 16 is no atom (cut to 16 bits it would be).
  const ATOM enter = GlobalAddAtomA("VK_RETURN");
  for (const LPARAM lparam : {static_cast<LPARAM>(0xFFFFFFFF00000000u | enter),
                              static_cast<LPARAM>(0x10000u | enter)}) {
    PostMessageA(WindowOf(panel), kHotkeyMessage, 0, lparam);
    PumpFor(100);
    EXPECT_NE(GlobalFindAtomA("VK_RETURN"), 0) << "lParam 0x" << std::hex << lparam;
  }
  GlobalDeleteAtom(enter);
  // An atom number nobody holds, and no atom at all. (Handled before any
  // new atom is added, which could take the freed number.)
  const ATOM freed = GlobalAddAtomA("telvora_test_freed_atom");
  GlobalDeleteAtom(freed);
  PostMessageA(WindowOf(panel), kHotkeyMessage, 0, freed);
  PostMessageA(WindowOf(panel), kHotkeyMessage, 0, 0);
  PumpFor(100);
  // Another message with a key's atom.
  const ATOM other = GlobalAddAtomA("VK_RETURN");
  PostMessageA(WindowOf(panel), kHotkeyMessage + 1, 0, other);
  PumpFor(100);
  EXPECT_NE(GlobalFindAtomA("VK_RETURN"), 0) << "another message must leave its atom alone";
  GlobalDeleteAtom(other);

  EXPECT_EQ(playback.flags().Table(), "1110000");
  EXPECT_EQ(playback.speed(), 0);
}

TEST_F(HotkeyMessageTest, TransportKeysFollowThePlaybackState) {
  // Cues over an hour apart: only the keys move playback on.
  const ScriptFile script("{100000}{100010}A\r\n{200000}{200010}B\r\n{300000}{300010}C\r\n");
  ASSERT_TRUE(OpenThroughDialog(script.path()));

  Key("VK_SPACE");  // nothing to pause yet: not even the picture
  EXPECT_FALSE(ControlNamed(panel, "Pausa1").visible());
  EXPECT_EQ(playback.flags().Table(), "1110000");

  Key("VK_RETURN");
  EXPECT_TRUE(ControlNamed(panel, "Play1").visible());
  EXPECT_TRUE(playback.change_pending());
  EXPECT_EQ(playback.flags().Table(), "0011111");
  Key("VK_RETURN");  // while playing: nothing
  EXPECT_EQ(playback.flags().Table(), "0011111");

  ASSERT_TRUE(KeyShowsCue("VK_RIGHT", 1));
  ASSERT_TRUE(KeyShowsCue("VK_RIGHT", 2));
  ASSERT_TRUE(KeyShowsCue("VK_LEFT", 1));  // back to the cue before the one on display
  ASSERT_TRUE(KeyShowsCue("VK_CONTROL", 1));  // the cue on display again
  EXPECT_EQ(shown, (std::vector<std::string>{"A", "B", "A", "A"}));
  EXPECT_EQ(playback.next_cue(), 1);

  Key("VK_SPACE");
  EXPECT_TRUE(ControlNamed(panel, "Pausa1").visible());
  EXPECT_FALSE(playback.change_pending());
  EXPECT_EQ(playback.flags().Table(), "0101000");
  Key("VK_SPACE");
  EXPECT_FALSE(ControlNamed(panel, "Pausa1").visible());
  EXPECT_TRUE(playback.change_pending());
  EXPECT_EQ(playback.flags().Table(), "0011111");

  Key("VK_S");
  EXPECT_FALSE(ControlNamed(panel, "Play1").visible());
  EXPECT_FALSE(playback.change_pending());
  EXPECT_EQ(playback.flags().Table(), "1110000");
}

}  // namespace
}  // namespace program_test
