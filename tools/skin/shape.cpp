/*
 * Builds shapes as bounds plus a distance function that runs later, when a point is asked for. The
 * combining functions capture copies of their operands, so a result can outlive them, and derive
 * new bounds from the old. Bounds must hold the whole outline, since drawing visits just the
 * pixels inside them.
 */
#include "tools/skin/shape.h"

#include <algorithm>
#include <limits>

namespace telvora::skin {
namespace {

Box Around(Box a, Box b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Boxes that do not overlap give right below left, as 0..4 and 6..9 give 6..4, and a loop over
// that range takes no steps.
Box Within(Box a, Box b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

Box Expanded(Box b, double by) { return {b.left - by, b.top - by, b.right + by, b.bottom + by}; }

double SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 edge = b - a;
  const Vec2 to_p = p - a;
  const double length_squared = Dot(edge, edge);
  // Clamping t makes points past an end measure to that end: p (5, 3) against (0, 0) to (4, 0)
  // gives 20 / 16, cut to 1. Equal ends would divide by zero, so t is 0 and the segment acts as a
  // point.
  const double t = length_squared > 0 ? std::clamp(Dot(to_p, edge) / length_squared, 0.0, 1.0) : 0.0;
  return Length(to_p - edge * t);
}

Box BoundsOf(const std::vector<Vec2>& points) {
  Box box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
          std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
  for (const Vec2& p : points) box = Around(box, {p.x, p.y, p.x, p.y});
  return box;
}

}  // namespace

Shape Circle(Vec2 centre, double radius) {
  return Shape({centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius},
               [=](Vec2 p) { return Length(p - centre) - radius; });
}

Shape Ellipse(Vec2 centre, double radius_x, double radius_y) {
  // First-order distance: exact sign, and close to true distance near the
  // outline, which is all that coverage and lighting look at.
  return Shape({centre.x - radius_x, centre.y - radius_y, centre.x + radius_x, centre.y + radius_y},
               [=](Vec2 p) {
                 const Vec2 q{(p.x - centre.x) / radius_x, (p.y - centre.y) / radius_y};
                 const double k = Length(q);
                 const Vec2 slope{q.x / radius_x, q.y / radius_y};
                 const double slope_length = Length(slope);
                 // The slope vanishes at the centre and cannot be divided by.
                 if (k < 1e-9 || slope_length < 1e-12) return -std::min(radius_x, radius_y);
                 // With radii 4 and 2, a point 6 to the right of the centre has k = 1.5 and slope
                 // length 0.375, giving 0.5 * 1.5 / 0.375 = 2.
                 return (k - 1.0) * k / slope_length;
               });
}

Shape Rectangle(Box box) { return RoundedRect(box, 0); }

Shape RoundedRect(Box box, double radius) {
  const Vec2 centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  const Vec2 half{(box.right - box.left) / 2, (box.bottom - box.top) / 2};
  return Shape(box, [=](Vec2 p) {
    // Measures to a box shrunk by the radius, then takes the radius off, which rounds the corners.
    // For a 10 by 10 box with radius 2, q at the corner is (2, 2), so the distance is 2.83 - 2 =
    // 0.83, outside.
    const Vec2 q{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
    const Vec2 outside{std::max(q.x, 0.0), std::max(q.y, 0.0)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0) - radius;
  });
}

Shape Polygon(std::vector<Vec2> corners) {
  const Box bounds = BoundsOf(corners);
  return Shape(bounds, [corners = std::move(corners)](Vec2 p) {
    double nearest = std::numeric_limits<double>::max();
    bool inside = false;
    // j starts at the last corner, so the outline closes without repeating the first.
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const Vec2 a = corners[j];
      const Vec2 b = corners[i];
      nearest = std::min(nearest, SegmentDistance(p, a, b));
      // An edge crossed to the right of p flips the answer. The strict comparisons keep the count
      // right at shared corners and skip level edges, which would divide by zero.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
        inside = !inside;
      }
    }
    return inside ? -nearest : nearest;
  });
}

Shape Strokes(std::vector<std::vector<Vec2>> lines, double width) {
  std::vector<Vec2> all;
  for (const auto& line : lines) all.insert(all.end(), line.begin(), line.end());
  const double half = width / 2;
  return Shape(Expanded(BoundsOf(all), half), [lines = std::move(lines), half](Vec2 p) {
    double nearest = std::numeric_limits<double>::max();
    for (const auto& line : lines) {
      // A lone point has no segment, so it becomes a dot.
      if (line.size() == 1) nearest = std::min(nearest, Length(p - line[0]));
      for (size_t i = 1; i < line.size(); ++i) {
        nearest = std::min(nearest, SegmentDistance(p, line[i - 1], line[i]));
      }
    }
    return nearest - half;
  });
}

std::vector<Vec2> Arc(Vec2 centre, double radius_x, double radius_y, double from, double to) {
  // About 6 degrees a step, and at least 4 steps: 25 to 140 gives 19 steps and 20 points, both
  // ends included.
  const int steps = std::max(4, static_cast<int>(std::abs(to - from) / 6.0));
  std::vector<Vec2> points;
  for (int i = 0; i <= steps; ++i) {
    points.push_back(OnCircle(centre, radius_x, radius_y, from + (to - from) * i / steps));
  }
  return points;
}

Shape Join(const Shape& a, const Shape& b) {
  return Shape(Around(a.bounds(), b.bounds()),
               [=](Vec2 p) { return std::min(a.Distance(p), b.Distance(p)); });
}

Shape Intersect(const Shape& a, const Shape& b) {
  return Shape(Within(a.bounds(), b.bounds()),
               [=](Vec2 p) { return std::max(a.Distance(p), b.Distance(p)); });
}

Shape Subtract(const Shape& a, const Shape& b) {
  // Negating b swaps its inside and outside: 3 inside a and 1 inside b gives max(-3, 1) = 1,
  // outside.
  return Shape(a.bounds(), [=](Vec2 p) { return std::max(a.Distance(p), -b.Distance(p)); });
}

Shape Grown(const Shape& shape, double by) {
  // A negative amount keeps the old bounds, which still hold the smaller shape.
  return Shape(Expanded(shape.bounds(), std::max(by, 0.0)),
               [=](Vec2 p) { return shape.Distance(p) - by; });
}

Shape Moved(const Shape& shape, Vec2 by) {
  const Box b = shape.bounds();
  return Shape({b.left + by.x, b.top + by.y, b.right + by.x, b.bottom + by.y},
               [=](Vec2 p) { return shape.Distance(p - by); });
}

}  // namespace telvora::skin
