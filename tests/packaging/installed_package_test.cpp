// The installer's work as a user's machine holds it: run by
// tools/package-test.sh in a fresh Wine prefix, one group at a time: after
// `setup.exe /S` (InstalledPackage); with the installed program running
// (WhileTelvoraRuns); installing again into another folder and then with no
// folder named (InstalledAgain); and after the uninstaller's `/S`
// (UninstalledPackage). Before installing, the script gives .srt an "Open
// with" entry of another program, which must survive all of them. The
// installer's path comes in TELVORA_SETUP.
#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>
#include <telvora_version.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/shell/win32/other_program.h"
#include "tests/shell/win32/window_probe.h"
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
  CoTaskMemFree(path);
  return result;
}

std::string InstallFolder() { return KnownFolder(FOLDERID_LocalAppData) + "\\Programs\\Telvora"; }
// Where InstalledAgain puts the second installation (a space in it, since
// the folder is the rest of the command line after /D=).
std::string OtherInstallFolder() {
  return KnownFolder(FOLDERID_LocalAppData) + "\\Programs\\Telvora elsewhere";
}
std::string Shortcut() { return KnownFolder(FOLDERID_Programs) + "\\Telvora.lnk"; }

bool Exists(const std::string& path) {
  return GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

const std::vector<std::string> kInstalledFiles = {"LICENSE", "README-windows.txt", "TelvDll.dll",
                                                  "Uninstall.exe", "telvora.exe"};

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
  return RegGetValueW(HKEY_CURRENT_USER, Utf8ToWide(key).c_str(), Utf8ToWide(value).c_str(),
                      RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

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
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return target;
  IShellLinkW* shell_link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IShellLinkW, reinterpret_cast<void**>(&shell_link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shell_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      wchar_t path[MAX_PATH] = {};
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
    std::wstring command = Utf8ToWide(command_line);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info)) {
      CloseHandle(info.hThread);
      process_.reset(info.hProcess);
      id_ = info.dwProcessId;
    }
  }
  ~StartedCommand() {
    if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.get(), 1);
      WaitForSingleObject(process_.get(), 5000);
    }
  }
  StartedCommand(const StartedCommand&) = delete;
  StartedCommand& operator=(const StartedCommand&) = delete;

  bool started() const { return static_cast<bool>(process_); }
  DWORD id() const { return id_; }

  // The exit code, or nothing if it still runs after `milliseconds`.
  std::optional<DWORD> Wait(DWORD milliseconds) const {
    DWORD code = 0;
    if (!process_ || WaitForSingleObject(process_.get(), milliseconds) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(process_.get(), &code)) {
      return std::nullopt;
    }
    return code;
  }
  // Ends it as a crash would, and waits until it is gone.
  void End() {
    if (!process_) return;
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), 10000);
  }

 private:
  ui::win32::ScopedKernelHandle process_;
  DWORD id_ = 0;
};

// A silent installer or uninstaller run to its end: its exit code.
std::optional<DWORD> RunToItsEnd(const std::string& command_line) {
  StartedCommand run(command_line);
  if (!run.started()) return std::nullopt;
  return run.Wait(120000);
}

std::string Installer() {
  const char* setup = std::getenv("TELVORA_SETUP");
  return setup == nullptr ? std::string() : setup;
}

// The entries of the user's Apps list that name Telvora.
int TelvoraAppsEntries() {
  const std::string apps = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, Utf8ToWide(apps).c_str(), 0, KEY_READ, &opened) !=
      ERROR_SUCCESS) {
    return 0;
  }
  int entries = 0;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = 256;
    if (RegEnumKeyExW(opened, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    if (Text(apps + "\\" + WideToUtf8(name), "DisplayName").value_or("").starts_with("Telvora")) {
      ++entries;
    }
  }
  RegCloseKey(opened);
  return entries;
}

TEST(InstalledPackage, PutsExactlyItsFilesInTheUsersProgramsFolder) {
  const std::string folder = InstallFolder();
  EXPECT_EQ(FilesIn(folder), kInstalledFiles) << folder;
  EXPECT_EQ(FileVersionOf(folder + "\\telvora.exe"), TELVORA_VERSION_TEXT);
}

TEST(InstalledPackage, StartMenuShortcutStartsTheInstalledProgram) {
  ASSERT_TRUE(Exists(Shortcut())) << Shortcut();
  EXPECT_EQ(ShortcutTarget(Shortcut()), InstallFolder() + "\\telvora.exe");
}

TEST(InstalledPackage, IsInTheUsersAppsWithItsUninstaller) {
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
    EXPECT_EQ(Text(kUninstallKey, text.value).value_or("(none)"), text.expected) << text.value;
  }
  EXPECT_EQ(Number(kUninstallKey, "NoModify"), 1u);
  EXPECT_EQ(Number(kUninstallKey, "NoRepair"), 1u);
}

TEST(InstalledPackage, IsAmongOpenWithOfEveryScriptTypeWithoutBecomingItsDefault) {
  EXPECT_EQ(Text(Classes(kProgId) + "\\shell\\open\\command").value_or("(none)"),
            "\"" + InstallFolder() + "\\telvora.exe\" \"%1\"");
  for (const std::string& type : kScriptTypes) {
    EXPECT_TRUE(ValueExists(OpenWithOf(type), kProgId)) << type;
    EXPECT_FALSE(Text(Classes(type)).has_value()) << type << " got a default program";
  }
  EXPECT_TRUE(ValueExists(OpenWithOf(".srt"), kForeignProgId));
}

// The ProgID's command with %1 replaced by a script's path, as "Open with"
// starts it: the splash, then the script held and played, its first cue on
// the overlay as the system draws it in the overlay's font.
TEST(InstalledPackage, OpenWithCommandOpensTheScriptInTheInstalledProgram) {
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
  command_line.replace(argument, 2, script);

  StartedCommand program(command_line);
  ASSERT_TRUE(program.started()) << command_line << ": error " << GetLastError();
  program_test::OtherProgramWindows windows;
  std::string failure;
  ASSERT_TRUE(program_test::PastTheSplash(program.id(), windows, failure)) << failure;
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

// While the installed program runs, neither the uninstaller nor the
// installer changes anything: run silently, each fails. Once the program
// has ended, installing over it succeeds (the uninstaller's success is
// UninstalledPackage's).
TEST(WhileTelvoraRuns, SilentInstallerAndUninstallerFailAndChangeNothing) {
  const std::string folder = InstallFolder();
  ASSERT_FALSE(Installer().empty()) << "TELVORA_SETUP names no installer";
  const struct {
    const char* what;
    std::string command_line;
  } runs[] = {
      // _?= keeps the uninstaller in place, so that its exit code is its own.
      {"uninstaller", "\"" + folder + "\\Uninstall.exe\" /S _?=" + folder},
      {"installer", "\"" + Installer() + "\" /S"},
  };
  StartedCommand program("\"" + folder + "\\telvora.exe\"");
  ASSERT_TRUE(program.started()) << "error " << GetLastError();
  program_test::OtherProgramWindows windows;
  std::string failure;
  ASSERT_TRUE(program_test::PastTheSplash(program.id(), windows, failure)) << failure;

  for (const auto& run : runs) {
    const std::optional<DWORD> exit_code = RunToItsEnd(run.command_line);
    ASSERT_TRUE(exit_code.has_value()) << run.what << " did not end";
    EXPECT_NE(*exit_code, 0u) << run.what << " claims success";
    EXPECT_EQ(FilesIn(folder), kInstalledFiles) << run.what;
    EXPECT_TRUE(Exists(Shortcut())) << run.what;
    EXPECT_EQ(Text(kUninstallKey, "InstallLocation").value_or("(none)"), folder) << run.what;
    EXPECT_TRUE(KeyExists(Classes(kProgId))) << run.what;
  }
  EXPECT_FALSE(program.Wait(0).has_value()) << "the program ended during the runs";

  program.End();
  EXPECT_EQ(RunToItsEnd(runs[1].command_line), 0u) << "the installer after the program ended";
  EXPECT_EQ(FilesIn(folder), kInstalledFiles);
}

// A program file the uninstaller cannot remove (here the hook library,
// loaded by this test as by a program the hook reached) fails the
// uninstall, and the uninstaller and its Apps entry stay for another try.
// Installing again makes the installation whole.
TEST(WhileAFileIsInUse, UninstallerFailsAndKeepsItselfAndItsEntry) {
  const std::string folder = InstallFolder();
  ASSERT_FALSE(Installer().empty()) << "TELVORA_SETUP names no installer";
  HMODULE library = LoadLibraryW(Utf8ToWide(folder + "\\TelvDll.dll").c_str());
  ASSERT_NE(library, nullptr) << "error " << GetLastError();

  EXPECT_NE(RunToItsEnd("\"" + folder + "\\Uninstall.exe\" /S _?=" + folder), 0u)
      << "the uninstaller claims success";
  EXPECT_TRUE(Exists(folder + "\\TelvDll.dll"));
  EXPECT_TRUE(Exists(folder + "\\Uninstall.exe"));
  EXPECT_EQ(Text(kUninstallKey, "QuietUninstallString").value_or("(none)"),
            "\"" + folder + "\\Uninstall.exe\" /S");

  FreeLibrary(library);
  EXPECT_EQ(RunToItsEnd("\"" + Installer() + "\" /S"), 0u);
  EXPECT_EQ(FilesIn(folder), kInstalledFiles);
}

// Installing into another folder removes the installation in the first:
// one folder, one Apps entry, and everything pointing at the new folder.
TEST(InstalledAgain, IntoAnotherFolderRemovesTheFirstInstallation) {
  ASSERT_FALSE(Installer().empty()) << "TELVORA_SETUP names no installer";
  const std::string folder = OtherInstallFolder();
  EXPECT_EQ(RunToItsEnd("\"" + Installer() + "\" /S /D=" + folder), 0u);

  EXPECT_FALSE(Exists(InstallFolder())) << "the first installation is left in "
                                        << InstallFolder();
  EXPECT_EQ(FilesIn(folder), kInstalledFiles) << folder;
  EXPECT_EQ(TelvoraAppsEntries(), 1);
  EXPECT_EQ(Text(kUninstallKey, "InstallLocation").value_or("(none)"), folder);
  EXPECT_EQ(Text(kUninstallKey, "UninstallString").value_or("(none)"),
            "\"" + folder + "\\Uninstall.exe\"");
  EXPECT_EQ(ShortcutTarget(Shortcut()), folder + "\\telvora.exe");
  EXPECT_EQ(Text(Classes(kProgId) + "\\shell\\open\\command").value_or("(none)"),
            "\"" + folder + "\\telvora.exe\" \"%1\"");
}

// With no folder named, a new installation goes where the last one is.
TEST(InstalledAgain, WithNoFolderNamedGoesWhereTheLastOneIs) {
  ASSERT_FALSE(Installer().empty()) << "TELVORA_SETUP names no installer";
  EXPECT_EQ(RunToItsEnd("\"" + Installer() + "\" /S"), 0u);

  EXPECT_FALSE(Exists(InstallFolder())) << InstallFolder();
  EXPECT_EQ(FilesIn(OtherInstallFolder()), kInstalledFiles) << OtherInstallFolder();
  EXPECT_EQ(TelvoraAppsEntries(), 1);
  EXPECT_EQ(Text(kUninstallKey, "InstallLocation").value_or("(none)"), OtherInstallFolder());
}

TEST(UninstalledPackage, LeavesNoFileFolderOrShortcut) {
  EXPECT_FALSE(Exists(InstallFolder())) << InstallFolder();
  EXPECT_FALSE(Exists(OtherInstallFolder())) << OtherInstallFolder();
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
  EXPECT_TRUE(ValueExists(OpenWithOf(".srt"), kForeignProgId));
}

}  // namespace
