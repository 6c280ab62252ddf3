#pragma once
#include <string>

namespace ui {

// A font as the components describe it. Size is in points; the pixel height
// follows from the screen's 96 dots per inch.
struct Font {
  std::string name = "MS Sans Serif";
  int size_pt = 8;
  bool bold = false;
  bool underline = false;
  bool italic = false;

  // Points to pixels at 96 dpi, rounded half away from zero like the system.
  int HeightPx() const {
    const int scaled = size_pt * 96;
    return scaled >= 0 ? (scaled + 36) / 72 : -((-scaled + 36) / 72);
  }
  // The inverse: the point size whose height is `px` pixels.
  static int PointsForPixels(int px) {
    const int scaled = px * 72;
    return scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96);
  }
  friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace ui
