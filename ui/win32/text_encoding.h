#pragma once
// The program's UTF-8 text at the Windows boundary: the wide ("W") calls
// take and give UTF-16.
#include <windows.h>

#include <string>
#include <string_view>

namespace ui::win32 {

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
// Text in the system's ANSI code page as UTF-8.
std::string AnsiCodePageToUtf8(std::string_view bytes);

}  // namespace ui::win32
