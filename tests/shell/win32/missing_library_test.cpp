// telvora.exe started without its hook library beside it, as a process of
// its own: it tells the user and ends by itself. A library in the current
// folder does not count; only the program's own folder is searched. A
// library of that name without the hook procedure is no hook library.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/win32/child_process.h"
#include "tests/support/win32/message_pump.h"
#include "tests/support/win32/scratch_folder.h"
#include "tests/shell/win32/window_probe.h"
#include "ui/win32/scoped_handles.h"
#include "ui/win32/system_failure.h"

namespace program_test {
namespace {

using telvora::testing::ChildProcess;
using telvora::testing::OwnFolder;
using telvora::testing::PumpUntil;
using telvora::testing::ScratchFolder;

// Programs named telvora.exe that this test process started and that still run.
int RunningChildren() {
  // Fails with INVALID_HANDLE_VALUE, as CreateFile does.
  const ui::win32::ScopedFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return -1;
  int count = 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    count += entry.th32ParentProcessID == GetCurrentProcessId() &&
                     lstrcmpiA(entry.szExeFile, "telvora.exe") == 0
                 ? 1
                 : 0;
  }
  return count;
}

TEST(MissingLibraryTest, ProgramAloneInItsFolderTellsTheUserAndEndsByItself) {
  const struct {
    const char* name;
    bool library_in_current_folder;
    bool library_without_hook_beside_it;
    DWORD why;  // the system's reason the report gives
  } cases[] = {
      {"nothing beside it, started in its own folder", false, false, ERROR_MOD_NOT_FOUND},
      {"the library only in the current folder", true, false, ERROR_MOD_NOT_FOUND},
      {"a TelvDll.dll without HookProcedure beside it", false, true, ERROR_PROC_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder program_folder("telvora_alone_");
    ScratchFolder current_folder("telvora_current_");
    ASSERT_TRUE(program_folder.created() && current_folder.created());
    const std::string program = program_folder.CopyIn(OwnFolder() + "telvora.exe");
    ASSERT_FALSE(program.empty());
    if (c.library_without_hook_beside_it) {
      ASSERT_FALSE(program_folder
                       .CopyIn(OwnFolder() + "program_test_library_without_hook.dll", "TelvDll.dll")
                       .empty());
    }
    if (c.library_in_current_folder) {
      ASSERT_FALSE(current_folder.CopyIn(OwnFolder() + "TelvDll.dll").empty());
    }

    ChildProcess child(program, {},
                       c.library_in_current_folder ? current_folder.path() : program_folder.path());
    ASSERT_TRUE(child.started()) << "error " << GetLastError();
    HWND box = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
      box = FindVisible("#32770", "Error", child.id());
      return box != nullptr;
    }, 20000)) << "no message box from the program";
    const MessageBoxContent content = ReadMessageBox(box);
    // The words users know, then the library as it was looked for, beside
    // the program, and the system's reason.
    const std::string words = "No se puede cargar Telvora.Dll\n";
    const std::string looked_for =
        "\\TelvDll.dll: " + ui::win32::SystemMessage(c.why);
    EXPECT_EQ(content.text.substr(0, words.size()), words) << content.text;
    ASSERT_GE(content.text.size(), looked_for.size()) << content.text;
    EXPECT_EQ(content.text.substr(content.text.size() - looked_for.size()), looked_for);
    EXPECT_FALSE(content.icon);
    EXPECT_EQ(VisibleWindows("#32770", nullptr, child.id()).size(), 1u);
    EXPECT_EQ(RunningChildren(), 1);

    PressButton(box, IDOK);
    ASSERT_EQ(WaitForSingleObject(child.handle(), 10000), WAIT_OBJECT_0)
        << "the program must end by itself";
    DWORD exit_code = 1;
    GetExitCodeProcess(child.handle(), &exit_code);
    EXPECT_EQ(exit_code, 0u);
    EXPECT_EQ(RunningChildren(), 0);
  }
}

}  // namespace
}  // namespace program_test
