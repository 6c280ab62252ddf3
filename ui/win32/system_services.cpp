// Files, the keyboard hook library and global atoms.
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "ui/win32/system_failure.h"
#include "ui/win32/text_encoding.h"
#include "ui/win32/win32_backend.h"

namespace ui::win32 {

namespace {

// The hook and its library; unhooked first, then the library is freed (the
// hook procedure lives in it).
class LoadedKeyboardHook : public KeyboardHook {
 public:
  LoadedKeyboardHook(ScopedLibrary library, ScopedHook hook)
      : library_(std::move(library)), hook_(std::move(hook)) {}

 private:
  ScopedLibrary library_;
  ScopedHook hook_;  // after library_: destroyed before it
};

// The folder of the running program, with its trailing separator.
std::optional<std::wstring> ProgramFolder() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::nullopt;
    if (length < path.size()) {
      std::wstring folder(path.data(), length);
      const size_t slash = folder.find_last_of(L"\\/");
      if (slash == std::wstring::npos) return std::nullopt;
      folder.resize(slash + 1);
      return folder;
    }
    if (path.size() >= 32768) return std::nullopt;
    path.resize(path.size() * 2);  // cut short: try a larger buffer
  }
}

}  // namespace

std::string Win32Backend::AnsiToUtf8(std::string_view bytes) { return AnsiCodePageToUtf8(bytes); }

std::optional<std::string> Win32Backend::ReadFileDenyWrite(const std::string& path,
                                                           std::string* why_not) {
  // The system's words for an error code (a file another program holds
  // locked reads differently from a missing one).
  const auto fail = [why_not](DWORD error) -> std::optional<std::string> {
    if (why_not) *why_not = SystemMessage(error);
    return std::nullopt;
  };
  ScopedFile file(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return fail(GetLastError());
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.get(), &size) == FALSE) return fail(GetLastError());
  // One read call takes at most 4 GB less one byte; no script is near that.
  if (size.QuadPart < 0 || size.QuadPart > std::numeric_limits<DWORD>::max() - 1) {
    return fail(ERROR_FILE_TOO_LARGE);
  }
  try {
    std::string data(static_cast<size_t>(size.QuadPart), '\0');
    size_t total = 0;
    while (total < data.size()) {
      DWORD got = 0;
      if (ReadFile(file.get(), data.data() + total, static_cast<DWORD>(data.size() - total), &got,
                   nullptr) == FALSE) {
        return fail(GetLastError());
      }
      if (got == 0) break;
      total += got;
    }
    data.resize(total);
    return data;
  } catch (const std::bad_alloc&) {
    return fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

KeyboardHookInstall Win32Backend::InstallKeyboardHook(const std::string& library_file,
                                                      const std::string& export_name,
                                                      std::function<void(unsigned key)>) {
  using Outcome = KeyboardHookInstall::Outcome;
  const auto missing = [](DWORD error, std::string library) {
    return KeyboardHookInstall{Outcome::kLibraryMissing, nullptr, SystemMessage(error),
                               std::move(library)};
  };
  // A plain file name only: a path could lead out of the program's folder.
  if (library_file.empty() || library_file.find_first_of("\\/:") != std::string::npos) {
    return missing(ERROR_INVALID_NAME, library_file);
  }
  const std::optional<std::wstring> folder = ProgramFolder();
  if (!folder) return missing(GetLastError(), library_file);
  const std::wstring path = *folder + Utf8ToWide(library_file);
  // A full path, and the library's own dependencies looked up beside it:
  // never a search through the current folder.
  ScopedLibrary library(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!library) return missing(GetLastError(), WideToUtf8(path));
  // A library without the procedure is not the hook library.
  FARPROC procedure = GetProcAddress(library.get(), export_name.c_str());
  if (procedure == nullptr) return missing(GetLastError(), WideToUtf8(path));
  // Through the generic function pointer type, which converts to any.
  const auto hook_procedure = reinterpret_cast<HOOKPROC>(reinterpret_cast<void (*)()>(procedure));
  ScopedHook hook(SetWindowsHookExW(WH_KEYBOARD, hook_procedure, library.get(), 0));
  if (!hook) return {Outcome::kHookRefused, nullptr, SystemMessage(GetLastError()), {}};
  return {Outcome::kInstalled,
          std::make_unique<LoadedKeyboardHook>(std::move(library), std::move(hook)), {}, {}};
}

std::string Win32Backend::GlobalAtomName(uint16_t atom) {
  wchar_t name[256] = {};
  const UINT length = GlobalGetAtomNameW(atom, name, 256);
  return WideToUtf8(std::wstring_view(name, length));
}

void Win32Backend::DeleteGlobalAtom(uint16_t atom) { GlobalDeleteAtom(atom); }

}  // namespace ui::win32
