/*
 * Makes a bitmap whose pixels can be written directly in memory.
 */
#include "ui/win32/dib_section.h"

namespace ui::win32 {

DibSection MakeDibSection(HDC dc, Size size) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size.width;
  // A positive height would put the bottom row first.
  info.bmiHeader.biHeight = -size.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  DibSection dib;
  dib.bitmap.reset(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!dib.bitmap || bits == nullptr) return {};
  // This memory belongs to the bitmap and goes when that is deleted.
  dib.pixels = static_cast<uint32_t*>(bits);
  return dib;
}

}  // namespace ui::win32
