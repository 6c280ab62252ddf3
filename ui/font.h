#pragma once
#include <string>

namespace ui {

// The screen resolution fonts and layouts are designed at (100 %).
inline constexpr int kDesignDpi = 96;

// A font as the components describe it. Size is in points; the pixel height
// follows from the dots per inch of the screen it is drawn on.
struct Font {
  std::string name = "MS Sans Serif";
  int size_pt = 8;
  bool bold = false;
  bool underline = false;
  bool italic = false;
  // The monitor's resolution the font is drawn at.
  int dpi = kDesignDpi;

  // Points to pixels at `dpi`, rounded half away from zero like the
  // system's MulDiv(points, dpi, 72).
  int HeightPx() const {
    const long long scaled = static_cast<long long>(size_pt) * dpi;
    return static_cast<int>(scaled >= 0 ? (scaled + 36) / 72 : -((-scaled + 36) / 72));
  }
  // The inverse at 96 dpi: the point size whose height is `px` pixels.
  static int PointsForPixels(int px) {
    const int scaled = px * 72;
    return scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96);
  }
  // The same font at another resolution.
  Font AtDpi(int other_dpi) const {
    Font scaled = *this;
    scaled.dpi = other_dpi;
    return scaled;
  }
  friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace ui
