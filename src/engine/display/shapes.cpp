/*
 * Turns rectangles, circles and lines into triangles with smoothed edges. A shape gives its
 * outline in its own units, the points are moved to target pixels, and only then are they filled
 * and stroked, so stroke widths and the smoothed edge are measured in pixels. The scale of the
 * transform also sets how many points a curve gets. Fills and strokes both end in strips that fade
 * to transparent.
 */
#include "engine/display/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/render_context.hpp"

namespace varnolo::engine {
namespace {

constexpr float kFeather = 1.0f;  // pixels of the smoothed edge

Vec2 normalized(Vec2 v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  // Two equal points give a zero vector instead of a division by zero.
  return len > 0 ? Vec2{v.x / len, v.y / len} : Vec2{0, 0};
}

std::uint32_t transparent(std::uint32_t) {
  // Colours here are premultiplied, so fading to zero lowers colour and alpha together and leaves
  // no dark fringe.
  return 0;
}

// Outward miter normals of a closed polygon; the winding is found from its signed area.
std::vector<Vec2> normals(const std::vector<Vec2>& p) {
  const std::size_t n = p.size();
  float area = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  const float sign = area >= 0 ? 1.f : -1.f;
  std::vector<Vec2> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
    const Vec2 e0 = normalized(cur - prev), e1 = normalized(next - cur);
    const Vec2 n0{e0.y * sign, -e0.x * sign}, n1{e1.y * sign, -e1.x * sign};
    Vec2 m = normalized(n0 + n1);
    // Moving a corner by a unit vector would move its edges by less. At a right angle `dot` is
    // 0.707, so the vector grows to 1.414 and both edges move by exactly 1. The 0.25 limit keeps
    // the growth below 4, so a very sharp corner does not shoot out.
    const float dot = m.x * n1.x + m.y * n1.y;
    if (dot > 0.25f) m = m * (1.f / dot);  // keep the edge a constant width at corners
    out[i] = m;
  }
  return out;
}

// Fills the strip between two point lists of equal length. Inner points take the even vertex
// numbers and outer ones the odd, so the first segment is the triangles 0, 1, 3 and 0, 3, 2. A
// closed strip wraps back to the first pair. An open one needs at least one point, as n - 1 is
// unsigned.
void band(RenderContext& context, const std::vector<Vec2>& inner, const std::vector<Vec2>& outer,
          std::uint32_t innerColor, std::uint32_t outerColor, bool closed) {
  const std::size_t n = inner.size();
  std::vector<platform::Vertex> v;
  v.reserve(n * 2);
  std::vector<std::uint32_t> idx;
  for (std::size_t i = 0; i < n; ++i) {
    v.push_back({inner[i].x, inner[i].y, 0.5f, 0.5f, innerColor});
    v.push_back({outer[i].x, outer[i].y, 0.5f, 0.5f, outerColor});
  }
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const auto a = static_cast<std::uint32_t>(i * 2), b = static_cast<std::uint32_t>(((i + 1) % n) * 2);
    for (std::uint32_t k : {a, a + 1, b + 1, a, b + 1, b}) idx.push_back(k);
  }
  context.triangles(v, idx);
}

}  // namespace

void fillConvex(RenderContext& context, const std::vector<Vec2>& polygon, std::uint32_t color) {
  const std::size_t n = polygon.size();
  if (n < 3) return;
  const auto nm = normals(polygon);
  std::vector<Vec2> inner(n), outer(n);
  // The fade straddles the true edge, half a pixel to each side, so smoothing does not make the
  // shape look larger.
  for (std::size_t i = 0; i < n; ++i) {
    inner[i] = polygon[i] - nm[i] * (kFeather / 2);
    outer[i] = polygon[i] + nm[i] * (kFeather / 2);
  }
  std::vector<platform::Vertex> v;
  v.reserve(n);
  for (const Vec2& p : inner) v.push_back({p.x, p.y, 0.5f, 0.5f, color});
  std::vector<std::uint32_t> idx;
  // A fan from point 0, which covers the polygon correctly only when it is convex; four points
  // give 0, 1, 2 and 0, 2, 3.
  for (std::uint32_t i = 1; i + 1 < n; ++i) {
    for (std::uint32_t k : {0u, i, i + 1}) idx.push_back(k);
  }
  context.triangles(v, idx);
  band(context, inner, outer, color, transparent(color), true);
}

void strokeOutline(RenderContext& context, const std::vector<Vec2>& polygon, float width, std::uint32_t color,
                   bool closed) {
  const std::size_t n = polygon.size();
  if (n < 2 || width <= 0) return;
  std::vector<Vec2> nm;
  if (closed && n >= 3) {
    nm = normals(polygon);
  } else {
    nm.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      // An inner point takes the direction between its two neighbours; the clamped indices leave
      // each end with its single segment.
      const Vec2 d = normalized(polygon[std::min(i + 1, n - 1)] - polygon[i == 0 ? 0 : i - 1]);
      nm[i] = {d.y, -d.x};
    }
  }
  // A band narrower than a pixel keeps its full width and fades instead, so thin lines stay smooth.
  const float coverage = std::min(1.f, width);
  const float half = std::max(width, 1.f) / 2;
  // All four bytes shrink together because the colour is premultiplied: at width 0.5 a channel of
  // 255 becomes 127.
  const std::uint32_t c =
      coverage < 1
          ? (static_cast<std::uint32_t>(static_cast<float>(color & 0xff) * coverage) |
             (static_cast<std::uint32_t>(static_cast<float>((color >> 8) & 0xff) * coverage) << 8) |
             (static_cast<std::uint32_t>(static_cast<float>((color >> 16) & 0xff) * coverage) << 16) |
             (static_cast<std::uint32_t>(static_cast<float>(color >> 24) * coverage) << 24))
          : color;
  std::vector<Vec2> in(n), mid0(n), mid1(n), out(n);
  // At width 3 the four rows lie at -2, -1, 1 and 2 pixels: a solid middle with a one-pixel fade
  // on each side. As `half` is at least 0.5, the two middle rows can meet but never cross.
  for (std::size_t i = 0; i < n; ++i) {
    in[i] = polygon[i] - nm[i] * (half + kFeather / 2);
    mid0[i] = polygon[i] - nm[i] * (half - kFeather / 2);
    mid1[i] = polygon[i] + nm[i] * (half - kFeather / 2);
    out[i] = polygon[i] + nm[i] * (half + kFeather / 2);
  }
  band(context, in, mid0, 0, c, closed);
  band(context, mid0, mid1, c, c, closed);
  band(context, mid1, out, c, 0, closed);
}

void Shape::draw(RenderContext& context, const Affine& toTarget, Color color) const {
  // The square root of the area scale stands for both axes: scales of 2 and 8 give 4, so a stroke
  // of 3 becomes 12 pixels all round. The absolute value allows for mirrored transforms.
  const float scale = std::sqrt(std::abs(toTarget.a * toTarget.d - toTarget.b * toTarget.c));
  std::vector<Vec2> points = outline(scale);
  for (Vec2& p : points) p = toTarget.apply(p);
  if (style_.fill.a > 0) fillConvex(context, points, style_.fill.modulate(color).premultiplied());
  if (style_.strokeWidth > 0 && style_.stroke.a > 0) {
    strokeOutline(context, points, style_.strokeWidth * scale, style_.stroke.modulate(color).premultiplied(),
                  true);
  }
}

namespace {

// Steps along a curve as long as `pixels`, within [least, most]. A size the float cannot hold as an int (a
// huge or infinite radius, or not a number) takes the most, never an undefined conversion.
int curveSteps(float pixels, int least, int most) {
  if (std::isnan(pixels)) return most;
  return static_cast<int>(std::clamp(pixels, static_cast<float>(least), static_cast<float>(most)));
}

void arc(std::vector<Vec2>& out, Vec2 centre, float radius, float from, float to, float pixelRadius) {
  // Both ends are included: a radius of 20 pixels takes 12 steps and adds 13 points.
  const int steps = curveSteps(pixelRadius * 0.6f, 3, 64);
  for (int i = 0; i <= steps; ++i) {
    const float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    out.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
  }
}

}  // namespace

std::vector<Vec2> RectShape::outline(float pixelsPerUnit) const {
  const Rect b = localBounds();
  // The radius cannot exceed half the shorter side, or the corner arcs would overlap: a 100 by 20
  // box asked for 50 gets 10.
  const float r = std::min({radius_, b.width / 2, b.height / 2});
  if (r <= 0) return {{b.x, b.y}, {b.right(), b.y}, {b.right(), b.bottom()}, {b.x, b.bottom()}};
  constexpr float pi = std::numbers::pi_v<float>;
  std::vector<Vec2> out;
  const float pr = r * pixelsPerUnit;
  arc(out, {b.x + r, b.y + r}, r, pi, 1.5f * pi, pr);
  arc(out, {b.right() - r, b.y + r}, r, 1.5f * pi, 2 * pi, pr);
  arc(out, {b.right() - r, b.bottom() - r}, r, 0, 0.5f * pi, pr);
  arc(out, {b.x + r, b.bottom() - r}, r, 0.5f * pi, pi, pr);
  return out;
}

std::vector<Vec2> Circle::outline(float pixelsPerUnit) const {
  const Rect b = localBounds();
  const Vec2 centre{b.x + radius_, b.y + radius_};
  // The loop stops short of the full turn because the closed outline joins the last point to the
  // first. A radius of 50 pixels gives 40 points.
  const int steps = curveSteps(radius_ * pixelsPerUnit * 0.8f, 12, 128);
  std::vector<Vec2> out;
  out.reserve(static_cast<std::size_t>(steps));
  for (int i = 0; i < steps; ++i) {
    const float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(steps);
    out.push_back({centre.x + radius_ * std::cos(t), centre.y + radius_ * std::sin(t)});
  }
  return out;
}

Rect Line::localBounds() const {
  if (points_.empty()) return {};
  float minX = points_[0].x, maxX = minX, minY = points_[0].y, maxY = minY;
  for (const Vec2& p : points_) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // The stroke reaches half its width past the points: (0, 0) to (10, 0) at width 4 gives a box at
  // (-2, -2), 14 by 4.
  const float h = width_ / 2;
  return {minX - h, minY - h, maxX - minX + width_, maxY - minY + width_};
}

Size Line::size() const {
  const Rect b = localBounds();
  return {b.width, b.height};
}

void Line::draw(RenderContext& context, const Affine& toTarget, Color color) const {
  if (points_.size() < 2) return;
  const float scale = std::sqrt(std::abs(toTarget.a * toTarget.d - toTarget.b * toTarget.c));
  std::vector<Vec2> pts;
  pts.reserve(points_.size());
  for (const Vec2& p : points_) pts.push_back(toTarget.apply(p));
  strokeOutline(context, pts, width_ * scale, color_.modulate(color).premultiplied(), false);
}

}  // namespace varnolo::engine
