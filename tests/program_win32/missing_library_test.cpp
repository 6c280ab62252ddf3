// telvora.exe started without its hook library beside it, as a process of
// its own: it tells the user and ends by itself. A library in the current
// folder does not count; only the program's own folder is searched. A
// library of that name without the hook procedure is no hook library.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/win32/message_pump.h"
#include "tests/program_win32/window_probe.h"
#include "ui/win32/scoped_handles.h"

namespace program_test {
namespace {

using telvora::testing::PumpUntil;

// The folder of this test program, with its trailing separator; telvora.exe
// and TelvDll.dll are built there too.
std::string OwnFolder() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string file(path, length);
  return file.substr(0, file.find_last_of('\\') + 1);
}

// A fresh folder in the temporary folder, removed with the files put there.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& stem) {
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(sizeof(temp), temp);
    static int counter = 0;
    path_ = std::string(temp) + stem + std::to_string(GetCurrentProcessId()) + "_" +
            std::to_string(++counter) + "\\";
    created_ = CreateDirectoryA(path_.c_str(), nullptr) != FALSE;
  }
  ~ScratchFolder() {
    for (const std::string& file : files_) DeleteFileA(file.c_str());
    RemoveDirectoryA(path_.c_str());
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  bool created() const { return created_; }
  // Copies `source` in under its own name (or `name`); the copy's path, or
  // "" on failure.
  std::string CopyIn(const std::string& source, std::string name = {}) {
    if (name.empty()) name = source.substr(source.find_last_of('\\') + 1);
    const std::string copy = path_ + name;
    if (CopyFileA(source.c_str(), copy.c_str(), TRUE) == FALSE) return {};
    files_.push_back(copy);
    return copy;
  }

 private:
  std::string path_;
  bool created_ = false;
  std::vector<std::string> files_;
};

// A started program; ended by force if the test leaves it running.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::string& current_folder) {
    std::string command = "\"" + program + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    if (CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       current_folder.c_str(), &startup, &info_)) {
      CloseHandle(info_.hThread);
    }
  }
  ~ChildProcess() {
    if (info_.hProcess == nullptr) return;
    if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(info_.hProcess, 1);
      WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hProcess);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return info_.hProcess != nullptr; }
  HANDLE handle() const { return info_.hProcess; }
  DWORD id() const { return info_.dwProcessId; }

 private:
  PROCESS_INFORMATION info_{};
};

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
  } cases[] = {
      {"nothing beside it, started in its own folder", false, false},
      {"the library only in the current folder", true, false},
      {"a TelvDll.dll without HookProcedure beside it", false, true},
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

    ChildProcess child(program, c.library_in_current_folder ? current_folder.path()
                                                            : program_folder.path());
    ASSERT_TRUE(child.started()) << "error " << GetLastError();
    HWND box = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
      box = FindVisible("#32770", "Error", child.id());
      return box != nullptr;
    }, 20000)) << "no message box from the program";
    const MessageBoxContent content = ReadMessageBox(box);
    EXPECT_EQ(content.text, "No se puede cargar Telvora.Dll");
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
