/*
 * Makes, reads and releases HSTRINGs through the table from Winrt(), and turns UTF-16 into UTF-8.
 * A null handle stands for the empty string: it reads as empty text and needs no release.
 */
#include "follow/media_session/winrt_string.h"

#include "base/failure.h"
#include "follow/media_session/winrt_functions.h"

namespace follow::media_session {

WinrtString::WinrtString(std::wstring_view text) {
  const WinrtFunctions* winrt = Winrt();
  if (winrt == nullptr ||
      FAILED(winrt->WindowsCreateString(text.data(), static_cast<UINT32>(text.size()), &value_))) {
    value_ = nullptr;
    throw base::Failure("Could not make a Windows Runtime string");
  }
}

// The member is cleared as the handle is passed on, so calling this twice releases it once.
void WinrtString::reset() {
  // A string can only have come from the Windows Runtime's functions.
  if (value_ != nullptr) Winrt()->WindowsDeleteString(std::exchange(value_, nullptr));
}

std::wstring WinrtString::Wide() const {
  if (value_ == nullptr) return {};
  UINT32 length = 0;
  const wchar_t* text = Winrt()->WindowsGetStringRawBuffer(value_, &length);
  return std::wstring(text, length);
}

std::string WinrtString::Utf8() const { return Utf8FromWide(Wide()); }

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  // The first call only measures. The length is given, so no terminator is counted: one U+00E9
  // yields 2.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                      nullptr, nullptr);
  return result;
}

}  // namespace follow::media_session
