// The settings file's system calls on Windows: wide calls throughout.
#include "settings/file_system.h"

#include <windows.h>
// After windows.h.
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "settings/location.h"

namespace settings {

namespace {

// The u8string constructor makes the path class read the bytes as UTF-8. A plain char string would
// be read in the process's ANSI code page, and a name with letters outside it would come out as
// another file.
std::filesystem::path PathFromUtf8(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const std::wstring& wide) {
  const std::u8string text = std::filesystem::path(wide).u8string();
  return std::string(text.begin(), text.end());
}

// Turns a system error code into text that fits inside a sentence's brackets. FormatMessageW
// allocates the buffer itself, which is why the address of `message` is passed in the cast, and
// the buffer must go back through LocalFree. A code without a text gives length 0 and reads as,
// say, "system error 1234".
std::string Reason(DWORD error) {
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(message, &LocalFree);
  if (length == 0) return "system error " + std::to_string(error);
  std::wstring text(message, length);
  // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
  // is denied", as the callers set their own punctuation after it.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.' ||
                           text.back() == L' ')) {
    text.pop_back();
  }
  return Utf8(text);
}

// Sole owner of a file handle, with INVALID_HANDLE_VALUE standing for none, the value CreateFileW
// returns on failure. It can't be copied, since two owners would close the same handle twice.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  // Lets the caller see a failed close, which the destructor can't report. The member is emptied
  // first, so the destructor doesn't close the handle again. Call it only while a handle is held.
  bool Close() { return CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != FALSE; }
  // With no handle held this makes no system call, so the last error set by the CreateFileW that
  // produced `handle` is still there for the caller to read.
  void Reset(HANDLE handle) {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_;
};

// Removes the temporary file unless it took the settings file's place.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::wstring& path() const { return path_; }
  void Renamed() { path_.clear(); }

 private:
  std::wstring path_;
};

// `error` comes in as a value because the conversions made here to build the message may change
// the thread's last error.
[[noreturn]] void Fail(const std::string& what, const std::wstring& path, DWORD error) {
  throw base::Failure("The settings cannot be saved: " + what + " " + Utf8(path) + " failed (" +
                      Reason(error) + ").");
}

// A file of a name no other writer uses: this process's id and a count.
Handle CreateTemporary(const std::wstring& target, std::wstring& name) {
  // Kept between calls, so a later save in this process goes on to a new number:
  // "x.ini.tmp-4120-1", then "x.ini.tmp-4120-2". The name extends the target's own path, which
  // keeps both files in one folder and so on one volume, as the replace needs.
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter);
    // CREATE_NEW fails if the name exists, so a file left by an earlier process with the same id
    // is never overwritten; the loop takes the next number. Another error ends the loop at once.
    // Share mode 0 keeps others from opening the file while it is written.
    HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return Handle(file);
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  Fail("creating a temporary file beside", target, GetLastError());
}

// Another writer's replace of the same file can hold it for a moment.
bool Transient(DWORD error) {
  // Access denied can also be lasting, for example through missing permissions, so callers must
  // limit their retries.
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
         error == ERROR_LOCK_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED ||
         error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

// The temporary file takes the target's place: ReplaceFileW keeps the old
// file's attributes and security; without an old file, a move.
DWORD PutInPlace(const std::wstring& temporary, const std::wstring& target) {
  if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
    if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                     nullptr) != FALSE) {
      return ERROR_SUCCESS;
    }
    // Gone meanwhile (another writer's replace): a move does it.
    const DWORD error = GetLastError();
    // Other errors go back to the caller, which decides by Transient whether to try again.
    if (error != ERROR_FILE_NOT_FOUND) return error;
  }
  if (MoveFileExW(temporary.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE) {
    return ERROR_SUCCESS;
  }
  return GetLastError();
}

}  // namespace

// Reads at most `limit` bytes; a longer file is cut there and still counts as read. A missing file
// or folder returns the result as constructed, without a reason, so the caller can tell it from an
// unreadable one.
FileBytes ReadFileBytes(const std::string& path, size_t limit) {
  FileBytes result;
  const std::filesystem::path wide = PathFromUtf8(path);
  // Shared for writing and deleting, so a writer's replace is never held up.
  const auto open = [&wide] {
    return CreateFileW(wide.c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  Handle file(open());
  // The moment another program's replace takes the old file away, it
  // cannot be opened: tried again before it counts as unreadable.
  for (int attempt = 0; file.get() == INVALID_HANDLE_VALUE && Transient(GetLastError()) &&
                        attempt < 20;
       ++attempt) {
    // Twenty tries of 10 ms wait about a fifth of a second at least before the error stands.
    Sleep(10);
    file.Reset(open());
  }
  if (file.get() == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return result;
    result.outcome = FileBytes::Outcome::kUnreadable;
    result.why = Reason(error);
    return result;
  }
  // Devices and pipes can be opened by name as well, and reading one could block or never end.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    result.outcome = FileBytes::Outcome::kUnreadable;
    result.why = "not a regular file";
    return result;
  }
  std::vector<char> buffer(64 * 1024);
  while (result.bytes.size() < limit) {
    // With a limit of 100000 the first read asks for 65536 bytes and the second for at most 34464,
    // so the result can't grow past the limit.
    const DWORD wanted = static_cast<DWORD>(std::min(buffer.size(), limit - result.bytes.size()));
    DWORD got = 0;
    if (ReadFile(file.get(), buffer.data(), wanted, &got, nullptr) == FALSE) {
      result.outcome = FileBytes::Outcome::kUnreadable;
      result.why = Reason(GetLastError());
      // Drops what was read before the error, so a partial text isn't taken for the whole file.
      result.bytes.clear();
      return result;
    }
    // A successful read of 0 bytes is the end of the file.
    if (got == 0) break;
    result.bytes.append(buffer.data(), got);
  }
  result.outcome = FileBytes::Outcome::kRead;
  return result;
}

// Writes a complete new file beside the target and then swaps it in, so a failure while writing
// leaves the old settings as they were. Each failure raises base::Failure. Empty `bytes` give an
// empty file.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  const std::filesystem::path target_path = PathFromUtf8(path);
  const std::wstring target = target_path.wstring();
  std::error_code failed;
  // A bare file name has no parent and needs no folder. A folder that already exists is no error.
  if (target_path.has_parent_path()) {
    std::filesystem::create_directories(target_path.parent_path(), failed);
    if (failed) {
      throw base::Failure("The settings cannot be saved: making the folder " +
                          Utf8(target_path.parent_path().wstring()) + " failed (" +
                          failed.message() + ").");
    }
  }
  std::wstring name;
  Handle file = CreateTemporary(target, name);
  TemporaryFile temporary(name);
  while (!bytes.empty()) {
    // WriteFile takes a 32-bit count, so larger data goes in pieces of at most 1 GiB; the view
    // then moves on by the count really written.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (WriteFile(file.get(), bytes.data(), chunk, &written, nullptr) == FALSE) {
      Fail("writing", name, GetLastError());
    }
    bytes.remove_prefix(written);
  }
  // The contents must reach the disk before the file takes the target's name, or a power cut could
  // leave the settings file with missing data.
  if (FlushFileBuffers(file.get()) == FALSE) Fail("flushing", name, GetLastError());
  // Closing has to come before the swap: the handle shares nothing, and while it is open the
  // replace would fail with a sharing violation.
  if (!file.Close()) Fail("closing", name, GetLastError());

  DWORD error = PutInPlace(name, target);
  for (int attempt = 0; error != ERROR_SUCCESS && Transient(error) && attempt < 50; ++attempt) {
    Sleep(10);
    error = PutInPlace(name, target);
  }
  if (error != ERROR_SUCCESS) Fail("putting a temporary file in place of", target, error);
  // The temporary name is gone now, so the destructor has nothing to delete.
  temporary.Renamed();
}

// Overwrites a file already at `aside`. `why` is set only on failure; there is no retry, and a
// move to another volume fails because copying isn't allowed.
bool MoveFileAside(const std::string& path, const std::string& aside, std::string& why) {
  if (MoveFileExW(PathFromUtf8(path).c_str(), PathFromUtf8(aside).c_str(),
                  MOVEFILE_REPLACE_EXISTING) != FALSE) {
    return true;
  }
  why = Reason(GetLastError());
  return false;
}

std::string DefaultSettingsPath() {
  std::optional<std::string> known;
  PWSTR folder = nullptr;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder))) {
    known = Utf8(folder);
  }
  // The shell call requires this whether it succeeded or not; null is accepted.
  CoTaskMemFree(folder);
  std::optional<std::string> variable;
  if (const wchar_t* value = _wgetenv(L"APPDATA")) variable = Utf8(value);
  // Both candidates go to WindowsSettingsPath, which makes the choice; either may be absent.
  if (const std::optional<std::string> path = WindowsSettingsPath(known, variable)) return *path;
  throw base::Failure(
      "There is no folder for the settings: the system names no application data folder.");
}

}  // namespace settings
