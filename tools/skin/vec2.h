#pragma once
// Plain 2-D vector maths for the drawing code. Panel coordinates: x grows to
// the right, y grows downwards, a pixel (x, y) covers [x, x+1) x [y, y+1).
#include <cmath>

namespace telvora::skin {

struct Vec2 {
  double x = 0;
  double y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }
inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double Length(Vec2 a) { return std::hypot(a.x, a.y); }

inline constexpr double kPi = 3.14159265358979323846;

// The point at `degrees` counter-clockwise from the +x axis as seen on screen.
inline Vec2 OnCircle(Vec2 centre, double radius_x, double radius_y, double degrees) {
  const double a = degrees * kPi / 180.0;
  return {centre.x + radius_x * std::cos(a), centre.y - radius_y * std::sin(a)};
}

}  // namespace telvora::skin
