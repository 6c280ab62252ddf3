#pragma once
// The list window on Win32: an owner-data report list view that asks the
// source for each cell it draws (so a million rows cost nothing until they
// are seen), under a bar with the search box, Previous, Next, the match
// count and Follow. Its class and its controls' ids are here for the
// window's own code and its tests.
#include <memory>

#include "ui/geometry.h"
#include "ui/virtual_list.h"

namespace ui::win32 {

class Win32Backend;

inline constexpr char kVirtualListClass[] = "TelvoraVirtualList";
// Behind the current row's text.
inline constexpr Color kCurrentRowColour{255, 236, 150};

namespace list_ids {
inline constexpr int kList = 2001;
inline constexpr int kSearch = 2002;
inline constexpr int kPrevious = 2003;
inline constexpr int kNext = 2004;
inline constexpr int kStatus = 2005;
inline constexpr int kFollow = 2006;
}  // namespace list_ids

// The window itself is made when it is first reloaded or shown, so a
// program that never opens it pays nothing at start-up.
std::unique_ptr<VirtualListWindow> CreateWin32VirtualListWindow(Win32Backend& backend,
                                                                VirtualListSource& source);

}  // namespace ui::win32
