#pragma once
// Turns a failed system call into the program's failure, with the system's
// own words for the reason, so nothing runs on with a null handle.
#include <windows.h>

#include <string>

namespace ui::win32 {

// The system's text for an error code, without the trailing line break;
// "System error N" when the system has none.
std::string SystemMessage(DWORD code);

// Throws base::Failure "<what>: <system's text for GetLastError()>". Call it
// right after the failed call: nothing in between may touch the last error.
[[noreturn]] void RaiseLastError(const std::string& what);

// `handle` when the call made one; otherwise raises the last error.
template <typename Handle>
Handle CheckCreated(Handle handle, const char* what) {
  if (handle == nullptr) RaiseLastError(what);
  return handle;
}

}  // namespace ui::win32
