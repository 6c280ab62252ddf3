#pragma once
// A window's client area as pixels, for checking what the program draws.
// Wine keeps neither the colour key nor the window region on screen, so the
// screen itself cannot show what a user would see; the window is asked to
// paint into a bitmap instead (PrintWindow), and see-through colours are
// interpreted by the test.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/geometry.h"

namespace program_test {

class WindowShot {
 public:
  // What the window paints when asked to print its client area.
  static WindowShot Printed(HWND window);
  // What its own surface holds now, from its last real paints.
  static WindowShot Painted(HWND window);
  // A reference drawing: `draw` paints on a bitmap of the given size.
  static WindowShot Drawn(int width, int height, const std::function<void(HDC)>& draw);

  int width() const { return width_; }
  int height() const { return height_; }
  bool valid() const { return width_ > 0 && height_ > 0; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  ui::Color At(int x, int y) const;
  // Pixels of colour `c` inside `area` (clipped to the shot).
  int Count(ui::Color c, ui::Rect area) const;
  // Smallest rectangle holding every pixel of colour `c` inside `area`.
  std::optional<ui::Rect> Extent(ui::Color c, ui::Rect area) const;
  std::optional<ui::Rect> Extent(ui::Color c) const { return Extent(c, {0, 0, width_, height_}); }

 private:
  static WindowShot Capture(int width, int height, const std::function<void(HDC)>& draw);

  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;  // 0x00RRGGBB, top row first
};

}  // namespace program_test
