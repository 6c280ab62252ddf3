#pragma once
// Plain value types shared by the component layer and its backends.
#include <cstdint>

namespace ui {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Left/top plus size; right and bottom edges are exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool Contains(Point p) const {
    return p.x >= left && p.x < Right() && p.y >= top && p.y < Bottom();
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The part of `a` inside `b`; an empty rectangle at 0, 0 when none.
inline Rect Intersection(Rect a, Rect b) {
  const int left = a.left > b.left ? a.left : b.left;
  const int top = a.top > b.top ? a.top : b.top;
  const int right = a.Right() < b.Right() ? a.Right() : b.Right();
  const int bottom = a.Bottom() < b.Bottom() ? a.Bottom() : b.Bottom();
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

struct Color {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kYellow{255, 255, 0};
inline constexpr Color kMaroon{128, 0, 0};
inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kButtonFace{212, 208, 200};
}  // namespace colors

enum class MouseButton { kLeft, kRight, kMiddle };

}  // namespace ui
