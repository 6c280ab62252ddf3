#include "follow/media_session/winrt_string.h"

#include "base/failure.h"

namespace follow::media_session {

WinrtString::WinrtString(std::wstring_view text) {
  if (FAILED(WindowsCreateString(text.data(), static_cast<UINT32>(text.size()), &value_))) {
    value_ = nullptr;
    throw base::Failure("Could not make a Windows Runtime string");
  }
}

void WinrtString::reset() {
  if (value_ != nullptr) WindowsDeleteString(std::exchange(value_, nullptr));
}

std::string WinrtString::Utf8() const {
  UINT32 length = 0;
  const wchar_t* text = WindowsGetStringRawBuffer(value_, &length);
  return Utf8FromWide(std::wstring_view(text, length));
}

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                      nullptr, nullptr);
  return result;
}

}  // namespace follow::media_session
