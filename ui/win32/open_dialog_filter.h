#pragma once
// The open dialog's filter, from the components' "Description|pattern|..."
// to the system's list of NUL-terminated strings ending in an empty one.
#include <string>

namespace ui::win32 {

// Empty text gives an empty result (no filter at all).
std::string OpenDialogFilter(const std::string& text);

}  // namespace ui::win32
