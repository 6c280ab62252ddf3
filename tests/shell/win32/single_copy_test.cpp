// telvora.exe started a second time while it runs, as "Open with" does: the
// second start hands its script to the running copy and ends; a copy that
// died leaves nothing that stops the next start.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hook_contract/panel_contact.h"
#include "tests/shell/win32/other_program.h"
#include "tests/shell/win32/window_probe.h"
#include "tests/support/win32/child_process.h"
#include "tests/support/win32/scratch_folder.h"

namespace program_test {
namespace {

using telvora::testing::ChildProcess;
using telvora::testing::OwnFolder;
using telvora::testing::ScratchFolder;

// A bound only: a Wine process starts slowly on a busy machine.
constexpr DWORD kEndsWithinMs = 60000;

std::string Script(const std::string& cue) {
  return "1\r\n00:00:01,000 --> 00:00:04,000\r\n" + cue + "\r\n";
}

// Waits for a started program's end; its exit code, or nullopt if it runs on.
std::optional<DWORD> ExitCodeOnceEnded(const ChildProcess& child) {
  if (WaitForSingleObject(child.handle(), kEndsWithinMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  if (GetExitCodeProcess(child.handle(), &code) == FALSE) return std::nullopt;
  return code;
}

size_t Panels(DWORD process_id) {
  return VisibleWindows(hotkeys::kPanelWindowClass, hotkeys::kPanelWindowCaption, process_id)
      .size();
}

class SingleCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.created());
    first_script = folder.Write("first.srt", Script("The first copy's script"));
    ASSERT_FALSE(first_script.empty());
    ASSERT_FALSE(folder.Write("handed over.srt", Script("Handed to the running copy")).empty());
  }

  // Play, then on to the first cue, by the keys the hook library reports.
  static void PlayToFirstCue(const OtherProgramWindows& windows) {
    for (const char* key : {"VK_RETURN", "VK_RIGHT"}) {
      EXPECT_TRUE(PressHotkey(windows.panel, key)) << key;
    }
  }

  ScratchFolder folder{"telvora_one_copy_"};
  std::string first_script;
  const std::string program = OwnFolder() + "telvora.exe";
};

TEST_F(SingleCopyTest, ASecondStartHandsItsScriptToTheRunningCopyAndEnds) {
  ChildProcess first(program, {first_script});
  ASSERT_TRUE(first.started()) << "error " << GetLastError();
  OtherProgramWindows windows;
  std::string failure;
  ASSERT_TRUE(PastTheSplash(first.id(), windows, failure)) << failure;

  // From the script's own folder, by a relative name, as a file manager may
  // start it: the running copy works in another folder.
  ChildProcess second(program, {"handed over.srt"}, folder.path());
  ASSERT_TRUE(second.started()) << "error " << GetLastError();
  EXPECT_EQ(ExitCodeOnceEnded(second), std::optional<DWORD>(0));

  EXPECT_EQ(Panels(first.id()), 1u);
  EXPECT_EQ(FindVisible("#32770", nullptr, first.id()), nullptr)
      << ReadMessageBox(FindVisible("#32770", nullptr, first.id())).text;
  PlayToFirstCue(windows);
  EXPECT_EQ(OverlayDifferencesFromCue(windows.overlay, "Handed to the running copy"), 0)
      << "the running copy does not hold the script handed over";
}

TEST_F(SingleCopyTest, ASecondStartWithoutAScriptEndsAndTheRunningCopyKeepsItsScript) {
  ChildProcess first(program, {first_script});
  ASSERT_TRUE(first.started()) << "error " << GetLastError();
  OtherProgramWindows windows;
  std::string failure;
  ASSERT_TRUE(PastTheSplash(first.id(), windows, failure)) << failure;

  ChildProcess second(program, {});
  ASSERT_TRUE(second.started()) << "error " << GetLastError();
  EXPECT_EQ(ExitCodeOnceEnded(second), std::optional<DWORD>(0));
  EXPECT_EQ(Panels(first.id()), 1u);
  EXPECT_EQ(Panels(second.id()), 0u);
  PlayToFirstCue(windows);
  EXPECT_EQ(OverlayDifferencesFromCue(windows.overlay, "The first copy's script"), 0);
}

TEST_F(SingleCopyTest, AfterTheRunningCopyWasKilledTheNextStartRunsNormally) {
  {
    ChildProcess killed(program, {first_script});
    ASSERT_TRUE(killed.started()) << "error " << GetLastError();
    OtherProgramWindows windows;
    std::string failure;
    ASSERT_TRUE(PastTheSplash(killed.id(), windows, failure)) << failure;
    ASSERT_NE(TerminateProcess(killed.handle(), 9), FALSE);
    ASSERT_EQ(WaitForSingleObject(killed.handle(), kEndsWithinMs), WAIT_OBJECT_0);
  }
  ChildProcess next(program, {"handed over.srt"}, folder.path());
  ASSERT_TRUE(next.started()) << "error " << GetLastError();
  OtherProgramWindows windows;
  std::string failure;
  ASSERT_TRUE(PastTheSplash(next.id(), windows, failure)) << failure;
  EXPECT_EQ(Panels(next.id()), 1u);
  PlayToFirstCue(windows);
  EXPECT_EQ(OverlayDifferencesFromCue(windows.overlay, "Handed to the running copy"), 0);
}

}  // namespace
}  // namespace program_test
