#pragma once
// Component-layer values as GDI wants them.
#include <windows.h>

#include "ui/geometry.h"

namespace ui::win32 {

inline COLORREF ToColorRef(Color c) { return RGB(c.r, c.g, c.b); }

inline RECT ToRect(Rect r) { return RECT{r.left, r.top, r.Right(), r.Bottom()}; }

inline Rect FromRect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

}  // namespace ui::win32
