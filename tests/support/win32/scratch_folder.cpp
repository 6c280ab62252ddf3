/*
 * Gives a test a folder of its own under the temporary path and removes it with the object.
 * Write() and CopyIn() note each file they make, and the destructor deletes just those before the
 * folder. Both return an empty string on failure.
 */
#include "tests/support/win32/scratch_folder.h"

#include <windows.h>

#include "ui/win32/scoped_handles.h"
#include "ui/win32/text_encoding.h"

namespace telvora::testing {

using ui::win32::Utf8ToWide;
using ui::win32::WideToUtf8;

std::string TempFolder() {
  wchar_t folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  return WideToUtf8(std::wstring_view(folder, length));
}

bool FitsAnsiCodePage(const std::string& text) {
  const std::wstring wide = Utf8ToWide(text);
  if (wide.empty()) return true;
  BOOL lossy = FALSE;
  // With no output buffer this only measures. Without best-fit mapping, a character that merely
  // has a look-alike in the code page counts as lossy.
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                         static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                         &lossy);
  return length > 0 && lossy == FALSE;
}

ScratchFolder::ScratchFolder(const std::string& stem) {
  static int counter = 0;
  // The process id separates test programs running at once, the counter the folders within one.
  path_ = TempFolder() + stem + std::to_string(GetCurrentProcessId()) + "_" +
          std::to_string(++counter) + "\\";
  created_ = CreateDirectoryW(Utf8ToWide(path_).c_str(), nullptr) != FALSE;
}

ScratchFolder::~ScratchFolder() {
  for (const std::string& file : files_) DeleteFileW(Utf8ToWide(file).c_str());
  // Removes only an empty folder, so a file made in any other way keeps it there.
  RemoveDirectoryW(Utf8ToWide(path_).c_str());
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) {
  const std::string path = path_ + name;
  ui::win32::ScopedFile file(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  // Noted before the write, so a file left by a failed write is deleted too.
  files_.push_back(path);
  DWORD written = 0;
  if (WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ==
          FALSE ||
      written != bytes.size()) {
    return {};
  }
  return path;
}

std::string ScratchFolder::CopyIn(const std::string& source, std::string name) {
  if (name.empty()) name = source.substr(source.find_last_of('\\') + 1);
  const std::string copy = path_ + name;
  // TRUE makes an existing file of that name a failure instead of overwriting it.
  if (CopyFileW(Utf8ToWide(source).c_str(), Utf8ToWide(copy).c_str(), TRUE) == FALSE) return {};
  files_.push_back(copy);
  return copy;
}

}  // namespace telvora::testing
