#include "ui/win32/system_failure.h"

#include <memory>

#include "base/failure.h"
#include "ui/win32/text_encoding.h"

namespace ui::win32 {

std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(text, &LocalFree);
  // In the system's language, whatever its script: UTF-8 like all other text.
  std::string message =
      length > 0 && text != nullptr ? WideToUtf8(std::wstring_view(text, length)) : std::string();
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ')) {
    message.pop_back();
  }
  if (message.empty()) message = "System error " + std::to_string(code);
  return message;
}

void RaiseLastError(const std::string& what) {
  // Read first: building the text may make calls of its own.
  const DWORD code = GetLastError();
  throw base::Failure(what + ": " + SystemMessage(code));
}

}  // namespace ui::win32
