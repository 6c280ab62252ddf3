#pragma once
// The system's own words for an error code, as a user is shown them.
#include <windows.h>

#include <string>

namespace ui::win32 {

// FormatMessage's text for `error`, without the trailing line break; when the
// system has no text for it, "Error <number>".
std::string SystemMessageText(DWORD error);

}  // namespace ui::win32
