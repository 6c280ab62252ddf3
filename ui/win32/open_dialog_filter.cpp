#include "ui/win32/open_dialog_filter.h"

namespace ui::win32 {

std::string OpenDialogFilter(const std::string& text) {
  if (text.empty()) return {};
  std::string list = text;
  for (char& c : list) {
    if (c == '|') c = '\0';
  }
  // The last string's terminator, then the empty string that ends the list.
  list.push_back('\0');
  list.push_back('\0');
  return list;
}

}  // namespace ui::win32
