/*
 * Turns lines, curves, arcs and fills into one growing list of stroke texts. The shape methods
 * build a dense polyline and hand it to emit, which respaces it by arc length through evenly and
 * writes it with the current ink and size. Strokes are appended in call order, and pen affects
 * only those that follow it. The free path functions keep no state and also serve callers that
 * build outlines for fill.
 */
#include "server/rules/sketch.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varnolo::server {
namespace {

constexpr int kCurveSegments = 96;
constexpr double kDegreesPerSegment = 2;

double distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

Point lerp(Point a, Point b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

double pathLength(const std::vector<Point>& path) {
  double length = 0;
  for (std::size_t i = 1; i < path.size(); ++i) length += distance(path[i - 1], path[i]);
  return length;
}

}  // namespace

std::vector<Point> ellipsePath(Point centre, double rx, double ry, double fromDegrees, double toDegrees) {
  // A full turn gives 180 segments and so 181 points, the last on top of the first. A very short
  // arc still gets two segments.
  const int segments = std::max(2, static_cast<int>(std::abs(toDegrees - fromDegrees) / kDegreesPerSegment));
  std::vector<Point> path;
  for (int i = 0; i <= segments; ++i) {
    const double degrees = fromDegrees + (toDegrees - fromDegrees) * i / segments;
    const double radians = degrees * std::numbers::pi / 180;
    path.push_back({centre.x + rx * std::cos(radians), centre.y + ry * std::sin(radians)});
  }
  return path;
}

std::vector<Point> bezierPath(Point from, Point control1, Point control2, Point to) {
  std::vector<Point> path;
  for (int i = 0; i <= kCurveSegments; ++i) {
    const double t = static_cast<double>(i) / kCurveSegments;
    const double u = 1 - t;
    path.push_back(
        {u * u * u * from.x + 3 * u * u * t * control1.x + 3 * u * t * t * control2.x + t * t * t * to.x,
         u * u * u * from.y + 3 * u * u * t * control1.y + 3 * u * t * t * control2.y + t * t * t * to.y});
  }
  return path;
}

// Wanted lengths only grow, so one forward pass over the segments is enough. For the path (0,0),
// (10,0), (10,10) and a count of 3 the total is 20, the wanted lengths are 0, 10 and 20, and the
// three corners come back. An empty path or a count below 2 returns the path as it is, which also
// keeps count - 1 from being zero.
std::vector<Point> evenly(const std::vector<Point>& path, int count) {
  std::vector<Point> out;
  if (path.empty() || count < 2) return path;
  const double total = pathLength(path);
  std::size_t segment = 1;
  double walked = 0;  // arc length up to the start of `segment`
  for (int i = 0; i < count; ++i) {
    const double wanted = total * i / (count - 1);
    while (segment + 1 < path.size() && walked + distance(path[segment - 1], path[segment]) < wanted) {
      walked += distance(path[segment - 1], path[segment]);
      ++segment;
    }
    // A single point has no segment to measure, so it is repeated before path[segment] is read.
    if (path.size() == 1) {
      out.push_back(path.front());
      continue;
    }
    const double length = distance(path[segment - 1], path[segment]);
    // Repeated points make a segment of length 0, which must not be divided by. The clamp keeps
    // rounding from stepping past the segment's ends.
    const double t = length > 0 ? std::clamp((wanted - walked) / length, 0.0, 1.0) : 0.0;
    out.push_back(lerp(path[segment - 1], path[segment], t));
  }
  return out;
}

void Sketch::pen(Ink ink, int size) {
  ink_ = ink;
  size_ = size;
}

void Sketch::line(const std::vector<Point>& path, bool closed) {
  std::vector<Point> whole = path;
  if (closed && !path.empty()) whole.push_back(path.front());
  emit(whole);
}

void Sketch::curve(Point from, Point control1, Point control2, Point to) {
  emit(bezierPath(from, control1, control2, to));
}

void Sketch::arc(Point centre, double rx, double ry, double fromDegrees, double toDegrees) {
  emit(ellipsePath(centre, rx, ry, fromDegrees, toDegrees));
}

// The gap must be above 0, because the scan moves down by it. An outline needs no repeated first
// point: the last corner is joined to the first by the index wrapping round.
void Sketch::fill(const std::vector<Point>& outline, double gap) {
  if (outline.size() < 3) return;
  double top = outline.front().y;
  double bottom = top;
  for (const Point& p : outline) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // One stroke zigzags down the shape for as long as each scan line crosses it once; where a line crosses it
  // more often, each crossing is a stroke of its own.
  std::vector<Point> zigzag;
  bool leftToRight = true;
  const auto flush = [&] {
    emit(zigzag);
    zigzag.clear();
  };
  // Starts half a gap inside the shape: for a top of 0, a bottom of 10 and a gap of 4 the scan
  // lines are at 2 and 6.
  for (double y = top + gap / 2; y < bottom; y += gap) {
    std::vector<double> crossings;
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const Point a = outline[i];
      const Point b = outline[(i + 1) % outline.size()];
      // A corner lying exactly on the scan line counts as above it, so an outline passing through
      // that corner is crossed once and not twice. A level edge has both ends on the same side and
      // is skipped, which keeps b.y - a.y from being 0 in the division.
      if ((a.y <= y) != (b.y <= y)) crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(crossings.begin(), crossings.end());
    // The zigzag must end here, or its next point would draw a line across a hole or a notch. The
    // sorted crossings pair up as entry and exit, so four of them give two separate strokes.
    if (crossings.size() != 2) {
      flush();
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
        emit({{crossings[i], y}, {crossings[i + 1], y}});
      continue;
    }
    if (leftToRight) {
      zigzag.push_back({crossings[0], y});
      zigzag.push_back({crossings[1], y});
    } else {
      zigzag.push_back({crossings[1], y});
      zigzag.push_back({crossings[0], y});
    }
    // The next line starts on the side where this one ended, so the joining piece stays short.
    leftToRight = !leftToRight;
  }
  flush();
}

void Sketch::fillCircle(Point centre, double radius, double gap) {
  fill(ellipsePath(centre, radius, radius, 0, 360), gap);
}

void Sketch::fillBetween(const std::vector<Point>& from, const std::vector<Point>& to, int strokes) {
  // Both paths get the same count, about one point for 2 units of the longer one, so that points
  // with the same index can be paired.
  const int count = static_cast<int>(std::max(pathLength(from), pathLength(to)) / 2) + 2;
  const auto a = evenly(from, count);
  const auto b = evenly(to, count);
  for (int k = 1; k <= strokes; ++k) {
    // Three strokes lie at 1/4, 1/2 and 3/4 of the way; the two paths themselves are not drawn.
    const double t = static_cast<double>(k) / (strokes + 1);
    std::vector<Point> band;
    band.reserve(a.size());
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) band.push_back(lerp(a[i], b[i], t));
    emit(band);
  }
}

// Walks the dense path by arc length and drops samples closer than the minimum to the last one kept (they
// come at sharp corners); a gap that this leaves wider than the maximum gets a point half way.
void Sketch::emit(const std::vector<Point>& dense) {
  if (dense.size() < 2) return;
  const double total = pathLength(dense);
  // Rounding up keeps the steps at or below kStep: a length of 20 gives 5 samples, 5 units apart.
  const int count = std::max(2, static_cast<int>(std::ceil(total / kStep)) + 1);
  const auto samples = evenly(dense, count);
  std::vector<Point> kept = {samples.front()};
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (distance(samples[i], kept.back()) < kMinGap) continue;
    // Samples are at most 6.5 apart and a dropped one is within 3.3 of the last kept, so a gap
    // stays below 9.8. Halving one above 7.8 gives two of about 3.9 to 4.9, both within the
    // limits.
    if (distance(samples[i], kept.back()) > kMaxGap) kept.push_back(lerp(kept.back(), samples[i], 0.5));
    kept.push_back(samples[i]);
  }
  // A stroke that shrinks to one point writes nothing, not even its markers. This happens to a
  // closed outline no longer than kStep, whose two samples are the same point.
  if (kept.size() < 2) return;
  points_.emplace_back("s");
  for (const Point& p : kept) {
    points_.push_back(fmt::format("{:.1f},{:.1f},{:.2f},{:.2f},{:.2f},{}", p.x, p.y, ink_.red, ink_.green,
                                  ink_.blue, size_));
  }
  points_.emplace_back("e");
}

}  // namespace varnolo::server
