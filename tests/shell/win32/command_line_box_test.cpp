// telvora.exe started with --help, --version or an option it does not know,
// as a process of its own: a GUI program has no console, so the answer is a
// message box, and no splash or panel comes up. The program then ends with
// 0, or 2 for the refusal.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_line.h"
#include "tests/shell/win32/window_probe.h"
#include "tests/support/win32/child_process.h"
#include "tests/support/win32/message_pump.h"

namespace program_test {
namespace {

using telvora::testing::ChildProcess;
using telvora::testing::OwnFolder;
using telvora::testing::PumpUntil;

// Every visible top-level window of the process, whatever its class.
int VisibleWindowCount(DWORD process_id) {
  struct Search {
    DWORD process_id;
    int count;
  } search{process_id, 0};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s.process_id && IsWindowVisible(window)) ++s.count;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.count;
}

std::string Trimmed(const std::string& text) {
  return text.substr(0, text.find_last_not_of("\r\n") + 1);
}

TEST(CommandLineBoxTest, AnswersInAMessageBoxAndEnds) {
  const struct {
    std::vector<std::string> arguments;
    std::string text;
    bool icon;
    DWORD exit_code;
  } cases[] = {
      {{"--version"}, telvora::VersionText(), false, 0},
      {{"--help"}, "", false, 0},
      {{"-x.srt"}, "Unknown option '-x.srt'. Try 'telvora --help'.", true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    ChildProcess child(OwnFolder() + "telvora.exe", c.arguments);
    ASSERT_TRUE(child.started()) << "error " << GetLastError();
    HWND box = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
      box = FindVisible("#32770", "Telvora", child.id());
      return box != nullptr;
    }, 20000)) << "no message box from the program";
    const MessageBoxContent content = ReadMessageBox(box);
    // The same words as on Linux, where they are printed (the box ends no line).
    const std::string expected = c.text.empty() ? telvora::HelpText() : c.text;
    EXPECT_EQ(Trimmed(content.text), Trimmed(expected));
    EXPECT_EQ(content.icon, c.icon);
    // The box alone: no splash, no panel.
    EXPECT_EQ(VisibleWindowCount(child.id()), 1);

    PressButton(box, IDOK);
    ASSERT_EQ(WaitForSingleObject(child.handle(), 10000), WAIT_OBJECT_0)
        << "the program must end by itself";
    DWORD exit_code = 99;
    GetExitCodeProcess(child.handle(), &exit_code);
    EXPECT_EQ(exit_code, c.exit_code);
  }
}

}  // namespace
}  // namespace program_test
