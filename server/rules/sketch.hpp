#pragma once

#include <string>
#include <vector>

namespace varnolo::server {

struct Point {
  double x = 0;
  double y = 0;
};

// A colour with components from 0 to 1.
struct Ink {
  double red = 0;
  double green = 0;
  double blue = 0;
};

// A pen that turns shapes into the point texts a drawing is replayed from: "x,y,red,green,blue,size" for
// each point and "s" / "e" around each stroke. Every stroke is resampled so that its points stand a few
// units apart, which is what makes the replay look smooth.
class Sketch {
 public:
  // Points of a stroke stand from kMinGap to kMaxGap apart; kStep is the spacing along a smooth stroke.
  static constexpr double kStep = 6.5;
  static constexpr double kMinGap = 3.3;
  static constexpr double kMaxGap = 7.8;

  void pen(Ink ink, int size);

  // One stroke along the polyline; `closed` joins its end back to its start.
  void line(const std::vector<Point>& path, bool closed = false);
  void curve(Point from, Point control1, Point control2, Point to);
  // An arc of the ellipse from one angle to the other, in degrees clockwise from the right (y grows down).
  void arc(Point centre, double rx, double ry, double fromDegrees, double toDegrees);
  void circle(Point centre, double radius) { arc(centre, radius, radius, 0, 360); }

  // Colours in the inside of a closed outline (even-odd) by strokes back and forth across it, `gap` apart.
  void fill(const std::vector<Point>& outline, double gap);
  void fillCircle(Point centre, double radius, double gap);
  // Colours in the band between two paths by strokes part way from one to the other.
  void fillBetween(const std::vector<Point>& from, const std::vector<Point>& to, int strokes);

  [[nodiscard]] const std::vector<std::string>& points() const { return points_; }

 private:
  void emit(const std::vector<Point>& dense);

  Ink ink_;
  int size_ = 6;
  std::vector<std::string> points_;
};

// Dense polylines of simple shapes, for building outlines.
[[nodiscard]] std::vector<Point> ellipsePath(Point centre, double rx, double ry, double fromDegrees,
                                             double toDegrees);
[[nodiscard]] std::vector<Point> bezierPath(Point from, Point control1, Point control2, Point to);
// The path through `path` at evenly spaced steps of arc length, `count` points from its start to its end.
[[nodiscard]] std::vector<Point> evenly(const std::vector<Point>& path, int count);

}  // namespace varnolo::server
