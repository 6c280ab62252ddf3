#include "ui/win32/text_encoding.h"

#include <limits>

#include "base/failure.h"

namespace ui::win32 {

namespace {

// The conversions take int lengths; a script is far below 2 GB, but a text
// that is not is refused rather than cut.
int LengthOf(size_t size) {
  if (size > static_cast<size_t>(std::numeric_limits<int>::max())) {
    throw base::Failure("Text too long to convert");
  }
  return static_cast<int>(size);
}

std::wstring ToWide(UINT code_page, DWORD flags, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int length = LengthOf(bytes.size());
  const int wide_length = MultiByteToWideChar(code_page, flags, bytes.data(), length, nullptr, 0);
  if (wide_length <= 0) throw base::Failure("Cannot convert text to UTF-16");
  std::wstring wide(static_cast<size_t>(wide_length), L'\0');
  MultiByteToWideChar(code_page, flags, bytes.data(), length, wide.data(), wide_length);
  return wide;
}

}  // namespace

std::wstring Utf8ToWide(std::string_view utf8) { return ToWide(CP_UTF8, 0, utf8); }

std::string WideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int length = LengthOf(wide.size());
  const int utf8_length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (utf8_length <= 0) throw base::Failure("Cannot convert text to UTF-8");
  std::string utf8(static_cast<size_t>(utf8_length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), utf8_length, nullptr,
                      nullptr);
  return utf8;
}

std::string AnsiCodePageToUtf8(std::string_view bytes) {
  return WideToUtf8(ToWide(CP_ACP, 0, bytes));
}

}  // namespace ui::win32
