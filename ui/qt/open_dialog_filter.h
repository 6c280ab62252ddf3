#pragma once
// The open dialog's "Description|pattern;pattern|..." list as Qt's file
// dialog takes it: "Description (pattern pattern);;...". A pattern list in
// the description's own parentheses is replaced, not repeated, and "*.*"
// (every file on Windows) becomes "*" (on Linux "*.*" wants a dot).
#include <string>

namespace ui::qt {

std::string QtFileDialogFilter(const std::string& filter);

}  // namespace ui::qt
