/*
 * Lets a test draw with GDI into a 32-bit bitmap in memory and read colours back from it. Printed
 * and Painted both go through Drawn, which makes the bitmap, runs the given drawing and flushes
 * GDI once; a capture built by size stays open and flushes on each call to At, Count or Extent
 * instead. Count and Extent flush up front and then scan with the unflushed Pixel. If the bitmap
 * cannot be made, both sizes stay 0 and there are no pixels to read.
 */
#include "tests/support/win32/window_capture.h"

#include <algorithm>
#include <cstdint>

#include "ui/win32/scoped_handles.h"

namespace telvora::testing {

using ui::win32::ScopedBitmap;
using ui::win32::ScopedMemoryDc;
using ui::win32::ScopedSelection;
using ui::win32::ScopedWindowDc;

namespace {

// GetClientRect puts the origin at 0, 0, so right and bottom are the width and height. If the call
// fails the zeroed rectangle stands, and the capture made from it is not valid().
ui::Rect ClientArea(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {0, 0, r.right, r.bottom};
}

BITMAPINFO TopDownRgb(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace

// A 32-bit DIB section selected into a memory DC; the pixels are read
// straight from the section's memory.
class WindowCapture::Bitmap {
 public:
  Bitmap(int width, int height)
      : dc_(CreateCompatibleDC(nullptr)),
        info_(TopDownRgb(width, height)),
        bitmap_(CreateDIBSection(dc_.get(), &info_, DIB_RGB_COLORS, &bits_, nullptr, 0)),
        selection_(dc_.get(), bitmap_.get()) {}

  bool ok() const { return dc_ && bitmap_ && bits_ != nullptr; }
  HDC dc() const { return dc_.get(); }
  const uint32_t* pixels() const { return static_cast<const uint32_t*>(bits_); }

 private:
  // Declared in the order they must be made; they go in reverse.
  ScopedMemoryDc dc_;
  BITMAPINFO info_;
  // CreateDIBSection fills this in while bitmap_ is being made. Declared below bitmap_, its null
  // initialiser would run afterwards and wipe the pointer.
  void* bits_ = nullptr;
  ScopedBitmap bitmap_;
  ScopedSelection selection_;
};

WindowCapture::WindowCapture() = default;
WindowCapture::WindowCapture(WindowCapture&&) noexcept = default;
WindowCapture& WindowCapture::operator=(WindowCapture&&) noexcept = default;
WindowCapture::~WindowCapture() = default;

WindowCapture::WindowCapture(int width, int height) {
  if (width <= 0 || height <= 0) return;
  auto bitmap = std::make_unique<Bitmap>(width, height);
  if (!bitmap->ok()) return;
  bitmap_ = std::move(bitmap);
  width_ = width;
  height_ = height;
}

WindowCapture WindowCapture::Drawn(int width, int height, const std::function<void(HDC)>& draw) {
  WindowCapture capture(width, height);
  if (!capture.valid()) return capture;
  draw(capture.dc());
  GdiFlush();
  capture.live_ = false;
  return capture;
}

WindowCapture WindowCapture::Printed(HWND window) {
  const ui::Rect area = ClientArea(window);
  bool printed = false;
  WindowCapture capture = Drawn(area.width, area.height, [&](HDC dc) {
    printed = PrintWindow(window, dc, PW_CLIENTONLY) != FALSE;
  });
  // The class can be moved but not copied, so the choice needs std::move. With an empty client
  // area the lambda never runs, and printed is still false here.
  return printed ? std::move(capture) : WindowCapture{};
}

WindowCapture WindowCapture::Painted(HWND window) {
  const ui::Rect area = ClientArea(window);
  return Drawn(area.width, area.height, [&](HDC dc) {
    ScopedWindowDc source(window);
    BitBlt(dc, 0, 0, area.width, area.height, source.get(), 0, 0, SRCCOPY);
  });
}

HDC WindowCapture::dc() const { return bitmap_ ? bitmap_->dc() : nullptr; }

ui::Color WindowCapture::Pixel(int x, int y) const {
  // No bounds check: the caller keeps x and y inside. In a capture 10 wide, (3, 2) is entry 2 * 10
  // + 3 = 23; a value of 0x000A0000 there gives red 10, green 0, blue 0.
  const uint32_t v = bitmap_->pixels()[static_cast<size_t>(y) * static_cast<size_t>(width_) +
                                       static_cast<size_t>(x)];
  return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// GDI may still hold drawing calls in its batch; the bits are only current
// after a flush.
void WindowCapture::FinishDrawing() const {
  if (live_) GdiFlush();
}

ui::Color WindowCapture::At(int x, int y) const {
  FinishDrawing();
  return Pixel(x, y);
}

int WindowCapture::Count(ui::Color c, ui::Rect area) const {
  FinishDrawing();
  int n = 0;
  for (int y = std::max(area.top, 0); y < std::min(area.Bottom(), height_); ++y) {
    for (int x = std::max(area.left, 0); x < std::min(area.Right(), width_); ++x) {
      n += Pixel(x, y) == c ? 1 : 0;
    }
  }
  return n;
}

std::optional<ui::Rect> WindowCapture::Extent(ui::Color c, ui::Rect area) const {
  FinishDrawing();
  // Starting values that no pixel has: the first match replaces all four, and right stays -1 if
  // there is none. Right and bottom are inclusive, so a lone match at (4, 2) gives {4, 2, 1, 1}.
  int left = width_, top = height_, right = -1, bottom = -1;
  for (int y = std::max(area.top, 0); y < std::min(area.Bottom(), height_); ++y) {
    for (int x = std::max(area.left, 0); x < std::min(area.Right(), width_); ++x) {
      if (Pixel(x, y) != c) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  return ui::Rect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace telvora::testing
