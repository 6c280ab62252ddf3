#pragma once
// GDI fonts made once per distinct ui::Font and kept for the backend's life
// (a program uses a handful; making one per paint would be slow).
#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "ui/font.h"
#include "ui/win32/scoped_handles.h"

namespace ui::win32 {

class FontCache {
 public:
  // Never nullptr: a font the system cannot make falls back to the stock
  // GUI font.
  HFONT Get(const Font& font);

 private:
  using Key = std::tuple<std::string, int, bool, bool, bool, int>;
  std::map<Key, ScopedFont> fonts_;
  std::optional<BYTE> quality_;  // asked of the system with the first font
};

}  // namespace ui::win32
