// The installer's work as a user's machine holds it: run by
// tools/package-test.sh in a fresh Wine prefix, after `setup.exe /S`
// (InstalledPackage) and again after the uninstaller's `/S`
// (UninstalledPackage). Before installing, the script gives .srt an "Open
// with" entry of another program, which must survive both.
#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>
#include <telvora_version.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/program_win32/other_program.h"
#include "tests/program_win32/window_probe.h"
#include "tests/support/win32/scratch_folder.h"
#include "ui/win32/scoped_handles.h"
#include "ui/win32/text_encoding.h"

namespace {

using telvora::testing::ScratchFolder;
using ui::win32::Utf8ToWide;
using ui::win32::WideToUtf8;

const std::vector<std::string> kScriptTypes = {".sub", ".srt", ".vtt", ".ass", ".ssa"};
constexpr char kProgId[] = "Telvora.Script";
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Telvora";
// What tools/package-test.sh puts among .srt's "Open with" entries first.
constexpr char kForeignProgId[] = "Other.Player";

std::string KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::string result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) result = WideToUtf8(path);
  // The buffer is the caller's to free whether or not the call worked, and CoTaskMemFree takes
  // null, so the free is unconditional. A failure gives an empty string.
  CoTaskMemFree(path);
  return result;
}

std::string InstallFolder() { return KnownFolder(FOLDERID_LocalAppData) + "\\Programs\\Telvora"; }
std::string Shortcut() { return KnownFolder(FOLDERID_Programs) + "\\Telvora.lnk"; }

// True for files and folders alike. Any failure to read the attributes counts as absent, not just
// a missing path.
bool Exists(const std::string& path) {
  return GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(Utf8ToWide(folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = WideToUtf8(found.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  // The search promises no order, so the names are sorted by byte value, capitals first. An
  // expected list must be in that order too, with TelvDll.dll before telvora.exe.
  std::sort(names.begin(), names.end());
  return names;
}

// The user's registry, read as the shell reads it.
bool KeyExists(const std::string& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Utf8ToWide(key).c_str(), 0, KEY_READ, &opened) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(opened);
  return true;
}

bool ValueExists(const std::string& key, const std::string& value) {
  // With null for type, data and size, the call only tells whether the value is there, of whatever
  // type. An "Open with" entry counts by its name, so its data does not matter.
  return RegGetValueW(HKEY_CURRENT_USER, Utf8ToWide(key).c_str(), Utf8ToWide(value).c_str(),
                      RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// An empty value name reads the key's default value. Nothing comes back for a missing value, one
// that is not REG_SZ, or one too long for 1024 characters with the terminator.
std::optional<std::string> Text(const std::string& key, const std::string& value = {}) {
  wchar_t text[1024] = {};
  DWORD bytes = sizeof(text);
  if (RegGetValueW(HKEY_CURRENT_USER, Utf8ToWide(key).c_str(),
                   value.empty() ? nullptr : Utf8ToWide(value).c_str(), RRF_RT_REG_SZ, nullptr,
                   text, &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return WideToUtf8(text);
}

std::optional<DWORD> Number(const std::string& key, const std::string& value) {
  DWORD number = 0;
  DWORD bytes = sizeof(number);
  if (RegGetValueW(HKEY_CURRENT_USER, Utf8ToWide(key).c_str(), Utf8ToWide(value).c_str(),
                   RRF_RT_REG_DWORD, nullptr, &number, &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return number;
}

std::string Classes(const std::string& key) { return "Software\\Classes\\" + key; }
std::string OpenWithOf(const std::string& type) { return Classes(type + "\\OpenWithProgids"); }

// The FileVersion string of a program's version resource.
std::string FileVersionOf(const std::string& program) {
  const std::wstring path = Utf8ToWide(program);
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  if (size == 0) return {};
  std::vector<char> info(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return {};
  wchar_t* text = nullptr;
  UINT length = 0;
  // The strings are filed under a language and code page, here 040904E4; a resource with strings
  // only under another pair gives an empty result. The text found lies inside info, so it is
  // converted before that is freed.
  if (!VerQueryValueW(info.data(), L"\\StringFileInfo\\040904E4\\FileVersion",
                      reinterpret_cast<void**>(&text), &length) ||
      length == 0) {
    return {};
  }
  return WideToUtf8(text);
}

// Where a shell link points.
std::string ShortcutTarget(const std::string& link) {
  std::string target;
  // A failed CoInitializeEx must not be matched by CoUninitialize, hence the return here. After a
  // success, both interfaces are released before COM is closed.
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return target;
  IShellLinkW* shell_link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IShellLinkW, reinterpret_cast<void**>(&shell_link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      wchar_t path[MAX_PATH] = {};
      // Load reads the link file and GetPath returns the target stored in it. The link is not
      // resolved, so a target that does not exist is still returned.
      if (SUCCEEDED(file->Load(Utf8ToWide(link).c_str(), STGM_READ)) &&
          SUCCEEDED(shell_link->GetPath(path, MAX_PATH, nullptr, 0))) {
        target = WideToUtf8(path);
      }
      file->Release();
    }
    shell_link->Release();
  }
  CoUninitialize();
  return target;
}

// A program started from a whole command line, as the shell starts the
// command of a file's "Open with" entry; ended by force if still running.
class StartedCommand {
 public:
  explicit StartedCommand(const std::string& command_line) {
    // CreateProcessW may write into the command line, so it gets a buffer of its own. With no
    // program name passed, the system takes the quoted first part of the command as the program.
    std::wstring command = Utf8ToWide(command_line);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info)) {
      // The thread's handle is not needed and would leak if kept open. The process handle passes
      // to process_, which stays empty after a failure; started() reports just that.
      CloseHandle(info.hThread);
      process_.reset(info.hProcess);
      id_ = info.dwProcessId;
    }
  }
  ~StartedCommand() {
    // A wait of 0 ms only asks whether the process still runs. TerminateProcess returns before the
    // process is gone, so its end is awaited for up to 5 seconds.
    if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.get(), 1);
      WaitForSingleObject(process_.get(), 5000);
    }
  }
  StartedCommand(const StartedCommand&) = delete;
  StartedCommand& operator=(const StartedCommand&) = delete;

  bool started() const { return static_cast<bool>(process_); }
  DWORD id() const { return id_; }

 private:
  ui::win32::ScopedKernelHandle process_;
  DWORD id_ = 0;
};

TEST(InstalledPackage, PutsExactlyItsFilesInTheUsersProgramsFolder) {
  const std::string folder = InstallFolder();
  // The whole list is compared, so an extra file fails as surely as a missing one.
  EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"LICENSE", "README-windows.txt",
                                                        "TelvDll.dll", "Uninstall.exe",
                                                        "telvora.exe"}))
      << folder;
  EXPECT_EQ(FileVersionOf(folder + "\\telvora.exe"), TELVORA_VERSION_TEXT);
}

TEST(InstalledPackage, StartMenuShortcutStartsTheInstalledProgram) {
  ASSERT_TRUE(Exists(Shortcut())) << Shortcut();
  EXPECT_EQ(ShortcutTarget(Shortcut()), InstallFolder() + "\\telvora.exe");
}

TEST(InstalledPackage, IsInTheUsersAppsWithItsUninstaller) {
  // The path is quoted because a user's folder name may hold spaces.
  const std::string uninstaller = "\"" + InstallFolder() + "\\Uninstall.exe\"";
  const struct {
    const char* value;
    std::string expected;
  } texts[] = {
      {"DisplayName", "Telvora"},
      {"DisplayVersion", TELVORA_VERSION},
      {"Publisher", "example.org"},
      {"UninstallString", uninstaller},
      {"QuietUninstallString", uninstaller + " /S"},
  };
  for (const auto& text : texts) {
    // A value that is absent or not text shows as "(none)" in the failure, and the loop goes on.
    EXPECT_EQ(Text(kUninstallKey, text.value).value_or("(none)"), text.expected) << text.value;
  }
  // An empty optional is unequal to 1, so a missing value or one of another type fails too.
  EXPECT_EQ(Number(kUninstallKey, "NoModify"), 1u);
  EXPECT_EQ(Number(kUninstallKey, "NoRepair"), 1u);
}

TEST(InstalledPackage, IsAmongOpenWithOfEveryScriptTypeWithoutBecomingItsDefault) {
  EXPECT_EQ(Text(Classes(kProgId) + "\\shell\\open\\command").value_or("(none)"),
            "\"" + InstallFolder() + "\\telvora.exe\" \"%1\"");
  for (const std::string& type : kScriptTypes) {
    EXPECT_TRUE(ValueExists(OpenWithOf(type), kProgId)) << type;
    // The type's default value would name the program that opens it by default, so the installer
    // may add its entry under OpenWithProgids but write nothing here.
    EXPECT_FALSE(Text(Classes(type)).has_value()) << type << " got a default program";
  }
  EXPECT_TRUE(ValueExists(OpenWithOf(".srt"), kForeignProgId));
}

// The ProgID's command with %1 replaced by a script's path, as "Open with"
// starts it: the splash, then the script held and played, its first cue on
// the overlay as the system draws it in the overlay's font.
TEST(InstalledPackage, OpenWithCommandOpensTheScriptInTheInstalledProgram) {
  // The command is read from the registry, not put together here, so what runs is what the
  // installer wrote.
  const std::optional<std::string> command = Text(Classes(kProgId) + "\\shell\\open\\command");
  ASSERT_TRUE(command.has_value());
  const std::string first_cue = "Opened with Telvora";
  // Spaces in the path: the command must hand it over as one argument.
  ScratchFolder folder("telvora open with ");
  const std::string script = folder.Write(
      "A film.srt", "1\r\n00:00:01,000 --> 00:00:04,000\r\n" + first_cue + "\r\n");
  ASSERT_FALSE(script.empty());
  std::string command_line = *command;
  const size_t argument = command_line.find("%1");
  ASSERT_NE(argument, std::string::npos);
  // Only the two characters %1 are replaced; the quotes around them stay and hold a path with
  // spaces together.
  command_line.replace(argument, 2, script);

  // Declared after the folder, so it is destroyed first and the program is ended before the
  // script's folder goes.
  StartedCommand program(command_line);
  ASSERT_TRUE(program.started()) << command_line << ": error " << GetLastError();
  program_test::OtherProgramWindows windows;
  std::string failure;
  ASSERT_TRUE(program_test::PastTheSplash(program.id(), windows, failure)) << failure;
  // #32770 is the system's window class for dialogs and message boxes. One showing at this point
  // means the program stopped to say something, and its text goes into the failure.
  EXPECT_EQ(program_test::FindVisible("#32770", nullptr, program.id()), nullptr)
      << program_test::ReadMessageBox(program_test::FindVisible("#32770", nullptr, program.id()))
             .text;

  // Play, then on to the first cue, by the keys the hook library reports.
  for (const char* key : {"VK_RETURN", "VK_RIGHT"}) {
    EXPECT_TRUE(program_test::PressHotkey(windows.panel, key)) << key;
  }
  EXPECT_EQ(program_test::OverlayDifferencesFromCue(windows.overlay, first_cue), 0)
      << "the overlay does not show the script's first cue";
}

TEST(UninstalledPackage, LeavesNoFileFolderOrShortcut) {
  EXPECT_FALSE(Exists(InstallFolder())) << InstallFolder();
  EXPECT_FALSE(Exists(Shortcut())) << Shortcut();
}

TEST(UninstalledPackage, LeavesNoKeyOfItsOwnAndKeepsOtherProgramsOpenWith) {
  EXPECT_FALSE(KeyExists(kUninstallKey));
  EXPECT_FALSE(KeyExists(Classes(kProgId)));
  for (const std::string& type : kScriptTypes) {
    EXPECT_FALSE(ValueExists(OpenWithOf(type), kProgId)) << type;
    // Keys the installer made go with it; .srt holds another program's entry.
    EXPECT_EQ(KeyExists(Classes(type)), type == ".srt") << type;
  }
  // The .srt key could remain and yet be empty, so the other program's entry is checked by itself.
  EXPECT_TRUE(ValueExists(OpenWithOf(".srt"), kForeignProgId));
}

}  // namespace
