// Files, the keyboard hook library and global atoms.
#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/mapped_file.h"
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

// A large file's pages mapped copy-on-write, the file kept open (other
// programs' writers kept out) for as long as the pages are lent.
class MappedFileView final : public base::MappedPages {
 public:
  MappedFileView(ScopedFile file, void* view) : file_(std::move(file)), view_(view) {}
  ~MappedFileView() override { UnmapViewOfFile(view_); }
  MappedFileView(const MappedFileView&) = delete;
  MappedFileView& operator=(const MappedFileView&) = delete;

  void Forget(const char* begin, const char* end) override {
    // Pages that are not locked leave the working set (and read the same
    // when looked at again); the call says so by failing.
    VirtualUnlock(const_cast<char*>(begin), static_cast<SIZE_T>(end - begin));
  }

 private:
  ScopedFile file_;
  void* view_;
};

// The `size` bytes of the open `file` mapped, the file handed to the
// mapping; nothing when it is small or cannot be mapped (then `file` is
// left as it was, for a read).
std::optional<base::TextBuffer> MapKeepingWritersOut(ScopedFile& file, size_t size) {
  if (size < base::kMapFrom) return std::nullopt;
  const ScopedKernelHandle mapping(
      CreateFileMappingW(file.get(), nullptr, PAGE_WRITECOPY, 0, 0, nullptr));
  if (!mapping) return std::nullopt;
  // The view keeps the mapping alive once its handle is closed.
  void* const view = MapViewOfFile(mapping.get(), FILE_MAP_COPY, 0, 0, size);
  if (view == nullptr) return std::nullopt;
  auto pages = std::make_unique<MappedFileView>(std::move(file), view);
  return base::TextBuffer(std::move(pages), static_cast<char*>(view), size);
}

// Reads the file at `path` whole, other programs' writers kept out while it
// is open, into the buffer that `buffer_for(size)` gives for its size,
// unless `mapped(file, size)` takes its bytes without a read.
template <typename BufferFor, typename Mapped>
ReadOutcome ReadFileKeepingWritersOut(const std::string& path, BufferFor buffer_for,
                                      Mapped mapped) {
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
    if (mapped(file, size)) return {size, ERROR_SUCCESS};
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
  const ReadOutcome read = ReadFileKeepingWritersOut(
      path,
      [&data](size_t size) {
        data.resize(size);
        return data.data();
      },
      [](ScopedFile&, size_t) { return false; });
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
  std::optional<base::TextBuffer> mapping;
  const ReadOutcome read = ReadFileKeepingWritersOut(
      path,
      [&](size_t size) {
        // Not zero-filled: the read writes every byte that is kept.
        capacity = std::max<size_t>(size, 1);
        bytes = std::make_unique_for_overwrite<char[]>(capacity);
        return bytes.get();
      },
      [&mapping](ScopedFile& file, size_t size) {
        mapping = MapKeepingWritersOut(file, size);
        return mapping.has_value();
      });
  if (read.error != ERROR_SUCCESS) {
    if (why_not) *why_not = SystemMessage(read.error);
    return std::nullopt;
  }
  if (mapping) return mapping;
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
