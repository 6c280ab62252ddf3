// Files, the keyboard hook library and global atoms.
#include <algorithm>
#include <limits>
#include <memory>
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

namespace {

// The bytes read, or the system's error code that stopped the read.
struct ReadOutcome {
  size_t size = 0;
  DWORD error = ERROR_SUCCESS;
};

// Reads the file at `path` whole, other programs' writers kept out while it
// is open, into the buffer that `buffer_for(size)` gives for its size.
template <typename BufferFor>
ReadOutcome ReadFileKeepingWritersOut(const std::string& path, BufferFor buffer_for) {
  const auto fail = [](DWORD error) { return ReadOutcome{0, error}; };
  ScopedFile file(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return fail(GetLastError());
  LARGE_INTEGER measured{};
  if (GetFileSizeEx(file.get(), &measured) == FALSE) return fail(GetLastError());
  // One read call takes at most 4 GB less one byte; no script is near that.
  if (measured.QuadPart < 0 || measured.QuadPart > std::numeric_limits<DWORD>::max() - 1) {
    return fail(ERROR_FILE_TOO_LARGE);
  }
  const auto size = static_cast<size_t>(measured.QuadPart);
  try {
    char* const data = buffer_for(size);
    size_t total = 0;
    while (total < size) {
      DWORD got = 0;
      if (ReadFile(file.get(), data + total, static_cast<DWORD>(size - total), &got, nullptr) ==
          FALSE) {
        return fail(GetLastError());
      }
      if (got == 0) break;  // the file shrank since it was measured
      total += got;
    }
    return {total, ERROR_SUCCESS};
  } catch (const std::bad_alloc&) {
    return fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

}  // namespace

std::optional<std::string> Win32Backend::ReadFileDenyWrite(const std::string& path,
                                                           std::string* why_not) {
  std::string data;
  const ReadOutcome read = ReadFileKeepingWritersOut(path, [&data](size_t size) {
    data.resize(size);
    return data.data();
  });
  // The system's words for an error code (a file another program holds
  // locked reads differently from a missing one).
  if (read.error != ERROR_SUCCESS) {
    if (why_not) *why_not = SystemMessage(read.error);
    return std::nullopt;
  }
  data.resize(read.size);
  return data;
}

std::optional<base::TextBuffer> Win32Backend::ReadTextDenyWrite(const std::string& path,
                                                                std::string* why_not) {
  std::unique_ptr<char[]> bytes;
  size_t capacity = 0;
  const ReadOutcome read = ReadFileKeepingWritersOut(path, [&](size_t size) {
    // Not zero-filled: the read writes every byte that is kept.
    capacity = std::max<size_t>(size, 1);
    bytes = std::make_unique_for_overwrite<char[]>(capacity);
    return bytes.get();
  });
  if (read.error != ERROR_SUCCESS) {
    if (why_not) *why_not = SystemMessage(read.error);
    return std::nullopt;
  }
  return base::TextBuffer(std::move(bytes), read.size, capacity);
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
