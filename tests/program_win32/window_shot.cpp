/*
 * Takes a picture of a window's client area, or of whatever a callback draws, and answers
 * questions about the colors in it. Printed, Painted and Drawn differ only in the callback they
 * hand to Capture, which draws into a memory bitmap and copies the pixels out, so a shot holds no
 * GDI objects. Count and Extent read the copy through At, after clipping the area asked for to the
 * picture.
 */
#include "tests/program_win32/window_shot.h"

#include <algorithm>

#include "ui/win32/scoped_handles.h"

namespace program_test {

using ui::win32::ScopedBitmap;
using ui::win32::ScopedMemoryDc;
using ui::win32::ScopedSelection;
using ui::win32::ScopedWindowDc;

namespace {

ui::Rect ClientArea(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {0, 0, r.right, r.bottom};
}

}  // namespace

WindowShot WindowShot::Capture(int width, int height, const std::function<void(HDC)>& draw) {
  WindowShot shot;
  if (width <= 0 || height <= 0) return shot;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  ScopedMemoryDc dc(CreateCompatibleDC(nullptr));
  ScopedBitmap bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // The pixels and the size are filled in only at the end, so a failure here returns a shot as it
  // was constructed.
  if (!dc || !bitmap || bits == nullptr) return shot;
  {
    ScopedSelection selected(dc.get(), bitmap.get());
    draw(dc.get());
    // GDI may batch drawing calls; they must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
  }
  const auto* first = static_cast<const uint32_t*>(bits);
  // Rows of 32-bit pixels have no padding, so the whole picture is one block. It is copied while
  // the bitmap still owns that memory.
  shot.pixels_.assign(first, first + static_cast<size_t>(width) * static_cast<size_t>(height));
  // The top byte carries no color in this format and may hold anything.
  for (uint32_t& pixel : shot.pixels_) pixel &= 0x00FFFFFF;
  shot.width_ = width;
  shot.height_ = height;
  return shot;
}

WindowShot WindowShot::Printed(HWND window) {
  const ui::Rect area = ClientArea(window);
  bool printed = false;
  WindowShot shot = Capture(area.width, area.height, [&](HDC dc) {
    printed = PrintWindow(window, dc, PW_CLIENTONLY) != FALSE;
  });
  // Capture succeeds even if PrintWindow fails, so that result is tracked separately.
  return printed ? shot : WindowShot{};
}

// Copies what the window's device context already shows, without asking the window to paint.
WindowShot WindowShot::Painted(HWND window) {
  const ui::Rect area = ClientArea(window);
  return Capture(area.width, area.height, [&](HDC dc) {
    ScopedWindowDc source(window);
    BitBlt(dc, 0, 0, area.width, area.height, source.get(), 0, 0, SRCCOPY);
  });
}

WindowShot WindowShot::Drawn(int width, int height, const std::function<void(HDC)>& draw) {
  return Capture(width, height, draw);
}

// Does no bounds check; x and y must lie inside the picture. Red is in the third byte: 0x00FF8000
// gives 255, 128, 0.
ui::Color WindowShot::At(int x, int y) const {
  const uint32_t v = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) +
                             static_cast<size_t>(x)];
  return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

int WindowShot::Count(ui::Color c, ui::Rect area) const {
  int n = 0;
  for (int y = std::max(area.top, 0); y < std::min(area.Bottom(), height_); ++y) {
    for (int x = std::max(area.left, 0); x < std::min(area.Right(), width_); ++x) {
      n += At(x, y) == c ? 1 : 0;
    }
  }
  return n;
}

std::optional<ui::Rect> WindowShot::Extent(ui::Color c, ui::Rect area) const {
  // The edges start inside out, so the first match sets all four; right stays -1 if nothing
  // matches.
  int left = width_, top = height_, right = -1, bottom = -1;
  for (int y = std::max(area.top, 0); y < std::min(area.Bottom(), height_); ++y) {
    for (int x = std::max(area.left, 0); x < std::min(area.Right(), width_); ++x) {
      if (At(x, y) != c) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  // Both edges are inclusive: matches from column 3 to 5 give a width of 3.
  return ui::Rect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace program_test
