#pragma once
// Shapes as signed distance functions: negative inside, positive outside,
// about one unit per pixel near the outline. Drawing samples the sign for
// coverage and the slope for lighting.
#include <functional>
#include <vector>

#include "tools/skin/vec2.h"

namespace telvora::skin {

// A continuous box; right and bottom are exclusive edges.
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

class Shape {
 public:
  using DistanceFunction = std::function<double(Vec2)>;

  Shape(Box bounds, DistanceFunction distance)
      : bounds_(bounds), distance_(std::move(distance)) {}

  double Distance(Vec2 p) const { return distance_(p); }
  // Nothing of the shape lies outside these bounds.
  const Box& bounds() const { return bounds_; }

 private:
  Box bounds_;
  DistanceFunction distance_;
};

Shape Circle(Vec2 centre, double radius);
Shape Ellipse(Vec2 centre, double radius_x, double radius_y);
Shape Rectangle(Box box);
Shape RoundedRect(Box box, double radius);
Shape Polygon(std::vector<Vec2> corners);
// Round-capped lines of the given width through each list of points.
Shape Strokes(std::vector<std::vector<Vec2>> lines, double width);
// Points along an elliptic arc, counter-clockwise from `from` to `to` degrees
// (clockwise when `to` < `from`).
std::vector<Vec2> Arc(Vec2 centre, double radius_x, double radius_y, double from, double to);

Shape Join(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
// Outline pushed out by `by` pixels (pulled in when negative).
Shape Grown(const Shape& shape, double by);
Shape Moved(const Shape& shape, Vec2 by);

}  // namespace telvora::skin
