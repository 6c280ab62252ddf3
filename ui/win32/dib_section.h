#pragma once
// A top-down 32-bit DIB section: pixels 0x00RRGGBB (the blue, green, red,
// unused bytes), rows of `size.width`, the top row first.
#include <windows.h>

#include <cstdint>

#include "ui/geometry.h"
#include "ui/win32/scoped_handles.h"

namespace ui::win32 {

struct DibSection {
  ScopedBitmap bitmap;  // null when none could be made
  uint32_t* pixels = nullptr;
};

DibSection MakeDibSection(HDC dc, Size size);

}  // namespace ui::win32
