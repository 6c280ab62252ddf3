// The backend's plain system services: reading files with writers kept out,
// the hook library from the program's folder only, global atoms, text
// measuring and the open dialog's filter.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/mapped_file.h"
#include "tests/ui/win32/win32_test_support.h"
#include "ui/win32/open_dialog_filter.h"
#include "ui/win32/system_failure.h"

namespace {

using ui::win32::Win32Backend;

// GetTempPathA ends its answer with a backslash, so the name is simply appended and an empty name
// gives the folder itself.
std::string TempPath(const std::string& name) {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof(folder), folder);
  return std::string(folder) + name;
}

// Replaces whatever the file held. The ASSERT leaves only this helper, not the test that called
// it. The system function of the same name is reached with a leading "::".
void WriteFile(const std::string& path, const std::string& data) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
  CloseHandle(file);
}

class FileReadTest : public win32_test::BackendTest {
 protected:
  const std::string path = TempPath("telvora_read_test.sub");
  // The explicit length carries the text past its \0, where a plain C string would end. That byte
  // and \xff would show up a reader that treats the file as text.
  const std::string content{"{1}{25}Hello|world\r\n\0\xff{26}{50}&", 30};
  void SetUp() override { WriteFile(path, content); }
  void TearDown() override { DeleteFileA(path.c_str()); }
};

// The text read fills a buffer that is not zero-filled first: the same bytes.
std::optional<std::string> TextRead(ui::win32::Win32Backend& backend, const std::string& path,
                                    std::string* why = nullptr) {
  // The text is copied out and the buffer is destroyed on return, so the file is no longer held
  // once this helper is done.
  std::optional<base::TextBuffer> text = backend.ReadTextDenyWrite(path, why);
  if (!text) return std::nullopt;
  return std::string(text->view());
}

TEST_F(FileReadTest, ReadsEveryByteAsItStands) {
  EXPECT_EQ(backend.ReadFileDenyWrite(path), content);
  EXPECT_EQ(TextRead(backend, path), content);
  WriteFile(path, "");
  // An empty file gives an empty string and not nullopt, which is kept for files that could not be
  // read.
  EXPECT_EQ(backend.ReadFileDenyWrite(path), std::string());
  EXPECT_EQ(TextRead(backend, path), std::string());
}

TEST_F(FileReadTest, NothingForWhatCannotBeRead) {
  EXPECT_FALSE(backend.ReadFileDenyWrite(TempPath("telvora_no_such_file.sub")));
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof(folder), folder);
  EXPECT_FALSE(backend.ReadFileDenyWrite(folder));  // a folder
  EXPECT_FALSE(TextRead(backend, TempPath("telvora_no_such_file.sub")));
  EXPECT_FALSE(TextRead(backend, folder));
}

// The system's own words say why: a file another program holds locked reads
// differently from a missing one.
TEST_F(FileReadTest, TheSystemsReasonComesWithAFailedRead) {
  std::string why;
  EXPECT_FALSE(backend.ReadFileDenyWrite(TempPath("telvora_no_such_file.sub"), &why));
  EXPECT_EQ(why, ui::win32::SystemMessage(ERROR_FILE_NOT_FOUND));
  // Held open with no sharing at all, as a program that locks its file does.
  HANDLE locked = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  why.clear();
  EXPECT_FALSE(backend.ReadFileDenyWrite(path, &why));
  std::string text_why;
  EXPECT_FALSE(TextRead(backend, path, &text_why));
  // Closed before the reasons are compared, so that the read further down and the deletion in
  // TearDown find the file free.
  CloseHandle(locked);
  EXPECT_EQ(why, ui::win32::SystemMessage(ERROR_SHARING_VIOLATION));
  // Both ways of reading must report the same reason for the same refusal.
  EXPECT_EQ(text_why, why);
  EXPECT_NE(why, ui::win32::SystemMessage(ERROR_FILE_NOT_FOUND));
  why.clear();
  EXPECT_EQ(backend.ReadFileDenyWrite(path, &why), content);
  // A read that succeeds gives no reason.
  EXPECT_EQ(why, "");
}

TEST_F(FileReadTest, FileOpenForWritingElsewhereIsNotRead) {
  // Another program has it open to write (and lets readers in): reading it
  // half-written is refused, it must be read once the writer is done.
  struct Case {
    DWORD access;
    DWORD share;
    bool readable;
  };
  // Windows checks sharing in both directions. The first holder lets readers in but is itself a
  // writer, which a reader that denies writing cannot accept. The second only reads and shares
  // reading, so both fit. The third shares nothing.
  const std::vector<Case> cases{{GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
                                {GENERIC_READ, FILE_SHARE_READ, true},
                                {GENERIC_READ, 0, false}};
  for (const Case& c : cases) {
    HANDLE other = CreateFileA(path.c_str(), c.access, c.share, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_EQ(backend.ReadFileDenyWrite(path).has_value(), c.readable) << c.access << " " << c.share;
    EXPECT_EQ(TextRead(backend, path).has_value(), c.readable) << c.access << " " << c.share;
    CloseHandle(other);
  }
  // The refusals last only as long as the other handle: with it closed, the same file reads in
  // full.
  EXPECT_EQ(backend.ReadFileDenyWrite(path), content);
}

// A large script is lent as the file's own pages, copy-on-write: the same
// bytes, a write never reaching the file, and other programs' writers kept
// out for as long as the pages are lent (as they are while a file is read).
TEST_F(FileReadTest, ALargeFileIsMappedWithWritersKeptOut) {
  std::string large;
  // At least three times the size from which files are mapped. The running numbers make the parts
  // of the file differ, so a wrong or missing page would show in the comparison.
  for (int i = 0; large.size() < 3 * base::kMapFrom; ++i) large += std::to_string(i) + "\r\n";
  WriteFile(path, large);
  // Tries to open the file for writing while sharing both reading and writing, so a refusal comes
  // from whoever holds the file and not from this call's own demands. A handle that does open is
  // closed at once.
  const auto writer_can_open = [this] {
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (writer == INVALID_HANDLE_VALUE) return false;
    CloseHandle(writer);
    return true;
  };
  {
    std::optional<base::TextBuffer> text = backend.ReadTextDenyWrite(path);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->mapped());
    EXPECT_EQ(text->view(), large);
    EXPECT_FALSE(writer_can_open());
    // Changes the lent page only. The checks below expect '#' in the buffer and the old first byte
    // in the file.
    text->data()[0] = '#';
    text->Forget(2 * base::kMapFrom);
    // After Forget the view must still give the whole text, with the changed first byte kept.
    EXPECT_EQ(text->view(), "#" + large.substr(1));
    // Read while the buffer still holds the file: other readers are let in, and they see the file
    // without the '#'.
    EXPECT_EQ(backend.ReadFileDenyWrite(path), large);
    // From here the buffer no longer holds the file. A writer can open it although `text` is still
    // alive, and the changed text stays as it was.
    text->MakeOwned();
    EXPECT_TRUE(writer_can_open());
    EXPECT_EQ(text->view(), "#" + large.substr(1));
  }
  EXPECT_EQ(TextRead(backend, path), large);
  // The buffer made inside TextRead is gone by now, so nothing keeps writers out.
  EXPECT_TRUE(writer_can_open());
}

class KeyboardHookTest : public win32_test::BackendTest {
 protected:
  static std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string folder(path);
    // The + 1 keeps the separator, so a file name can follow directly: C:\a\t.exe gives C:\a\.
    // With no separator found, npos + 1 wraps to 0 and the folder is empty.
    return folder.substr(0, folder.find_last_of("\\/") + 1);
  }
};

TEST_F(KeyboardHookTest, LibraryBesideTheProgramIsLoadedAndFreedWithTheHook) {
  const std::string path = ProgramFolder() + TEST_HOOK_LIBRARY;
  // The library must not be loaded beforehand, or the later checks would prove nothing.
  // GetModuleHandleA does not add to the library's use count, so asking does not keep it loaded.
  ASSERT_EQ(GetModuleHandleA(path.c_str()), nullptr);
  ui::KeyboardHookInstall install = backend.InstallKeyboardHook(TEST_HOOK_LIBRARY, "TestKeyboardProc", {});
  ASSERT_EQ(install.outcome, ui::KeyboardHookInstall::Outcome::kInstalled);
  ASSERT_NE(install.hook, nullptr);
  EXPECT_NE(GetModuleHandleA(path.c_str()), nullptr);
  // Destroying the hook object is what frees the library; there is no separate call for it.
  install.hook.reset();
  EXPECT_EQ(GetModuleHandleA(path.c_str()), nullptr);
}

TEST_F(KeyboardHookTest, LibraryWithoutTheExportCountsAsMissingAndIsFreed) {
  const std::string path = ProgramFolder() + TEST_HOOK_LIBRARY;
  const ui::KeyboardHookInstall install = backend.InstallKeyboardHook(TEST_HOOK_LIBRARY, "NoSuchProcedure", {});
  // The library is there but the procedure is not, and the caller gets the same outcome as for an
  // absent file. The check on the module shows that the library does not stay loaded after such an
  // attempt.
  EXPECT_EQ(install.outcome, ui::KeyboardHookInstall::Outcome::kLibraryMissing);
  EXPECT_EQ(install.hook, nullptr);
  EXPECT_EQ(GetModuleHandleA(path.c_str()), nullptr);
}

TEST_F(KeyboardHookTest, LibraryIsNeverTakenFromTheCurrentFolderOrAPath) {
  // A copy under another name in the current folder only.
  const std::string folder = TempPath("");
  const std::string copy_name = "telvora_planted_hook.dll";
  ASSERT_TRUE(CopyFileA((ProgramFolder() + TEST_HOOK_LIBRARY).c_str(),
                        (folder + copy_name).c_str(), FALSE));
  char previous[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof(previous), previous);
  // With this folder current, the ordinary library search could find the copy by its bare name, so
  // a refusal has to come from the backend.
  SetCurrentDirectoryA(folder.c_str());
  // A bare name, a relative path and a full path. All three lead to a file that exists, and each
  // must still count as missing.
  for (const std::string& name : {copy_name, ".\\" + copy_name, folder + copy_name}) {
    const ui::KeyboardHookInstall install = backend.InstallKeyboardHook(name, "TestKeyboardProc", {});
    EXPECT_EQ(install.outcome, ui::KeyboardHookInstall::Outcome::kLibraryMissing) << name;
    EXPECT_EQ(install.hook, nullptr) << name;
  }
  // The current folder belongs to the whole process, so it is put back for the tests that follow.
  // The checks in the loop are EXPECTs, which do not leave the test early, so this line is reached
  // when one fails.
  SetCurrentDirectoryA(previous);
  DeleteFileA((folder + copy_name).c_str());
}

class SystemServicesTest : public win32_test::BackendTest {};

TEST_F(SystemServicesTest, GlobalAtomNameIsReadAndTheAtomDeletedOnlyWhenAsked) {
  // Global atoms are counted. This adds one use, so the single delete below is enough to remove
  // the name, provided nobody else has added it.
  const ATOM atom = GlobalAddAtomA("Telvora atom test");
  ASSERT_NE(atom, 0);
  EXPECT_EQ(backend.GlobalAtomName(atom), "Telvora atom test");
  // Finding an atom does not change its use count, so this check does not affect the delete that
  // follows.
  EXPECT_EQ(GlobalFindAtomA("Telvora atom test"), atom) << "reading leaves it";
  backend.DeleteGlobalAtom(atom);
  EXPECT_EQ(GlobalFindAtomA("Telvora atom test"), 0);
  // An atom that no longer exists gives an empty name.
  EXPECT_EQ(backend.GlobalAtomName(atom), "");  // gone now
}

TEST_F(SystemServicesTest, MeasuredHeightIsTheFontCellAndWidthGrowsWithText) {
  const ui::Font font{"Arial", 12, false, false};
  const ui::Size empty = backend.MeasureText("", font);
  const ui::Size narrow = backend.MeasureText("iiii", font);
  const ui::Size wide = backend.MeasureText("WWWW", font);
  EXPECT_EQ(empty.width, 0);
  EXPECT_GT(wide.width, narrow.width);
  // The character height asked for, plus the font's own leading above it.
  EXPECT_GT(wide.height, font.HeightPx());
  // Empty text has no width but the full height of a line, so the height depends on the font and
  // not on the characters.
  EXPECT_EQ(empty.height, wide.height);
  const ui::Size larger = backend.MeasureText("WWWW", {"Arial", 24, false, false});
  EXPECT_GT(larger.width, wide.width);
  EXPECT_GT(larger.height, wide.height);
}

TEST(OpenDialogFilterTest, BarsBecomeTheSystemsStringList) {
  using namespace std::string_literals;
  // Each bar becomes a \0 and two of them close the list: "A|*.a|All|*.*" turns into four strings
  // and the end mark. The s suffix keeps the embedded zeros, where a plain literal would stop at
  // the first. An empty filter stays empty, without an end mark.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Subtitles (*.sub)|*.sub", "Subtitles (*.sub)\0*.sub\0\0"s},
      {"A|*.a|All|*.*", "A\0*.a\0All\0*.*\0\0"s},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(ui::win32::OpenDialogFilter(text), expected) << text;
  }
}

}  // namespace
