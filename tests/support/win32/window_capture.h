#pragma once
// Pixels read back from a bitmap, for checking what a window or the canvas
// draws. Wine keeps neither the colour key nor the window region on screen,
// so the screen itself cannot show what a user would see; the window is asked
// to paint into a bitmap instead (PrintWindow), and see-through colours are
// interpreted by the test.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "ui/geometry.h"

namespace telvora::testing {

class WindowCapture {
 public:
  // A black bitmap to draw or print into through dc(); reads see every
  // drawing made so far. The ones below are finished when made.
  WindowCapture(int width, int height);
  // What the window paints when asked to print its client area (not valid()
  // if it cannot print).
  static WindowCapture Printed(HWND window);
  // What its own surface holds now, from its last real paints.
  static WindowCapture Painted(HWND window);
  // A reference drawing: `draw` paints on a bitmap of the given size.
  static WindowCapture Drawn(int width, int height, const std::function<void(HDC)>& draw);

  WindowCapture(WindowCapture&&) noexcept;
  WindowCapture& operator=(WindowCapture&&) noexcept;
  ~WindowCapture();

  HDC dc() const;
  int width() const { return width_; }
  int height() const { return height_; }
  bool valid() const { return width_ > 0 && height_ > 0; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  ui::Color At(int x, int y) const;
  // Pixels of colour `c` inside `area` (clipped to the capture).
  int Count(ui::Color c, ui::Rect area) const;
  // Smallest rectangle holding every pixel of colour `c` inside `area`
  // (nullopt: none).
  std::optional<ui::Rect> Extent(ui::Color c, ui::Rect area) const;
  std::optional<ui::Rect> Extent(ui::Color c) const { return Extent(c, {0, 0, width_, height_}); }

 private:
  class Bitmap;

  WindowCapture();
  void FinishDrawing() const;
  // Pixel at (x, y) without first finishing queued drawing.
  ui::Color Pixel(int x, int y) const;

  int width_ = 0;
  int height_ = 0;
  // Still open to drawing through dc(), so every read flushes GDI first; a
  // finished capture flushed once, which keeps whole-image scans cheap.
  bool live_ = true;
  // Behind a pointer so a capture can be returned by value while its bitmap
  // stays selected into its DC.
  std::unique_ptr<Bitmap> bitmap_;
};

}  // namespace telvora::testing
