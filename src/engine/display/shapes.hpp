#pragma once

#include <vector>

#include "engine/display/display_object.hpp"

namespace varnolo::engine {

// Fill and outline of a shape. Edges are smoothed over one pixel of the target.
struct ShapeStyle {
  Color fill{1, 1, 1, 1};
  Color stroke{0, 0, 0, 0};
  float strokeWidth = 0;
};

class Shape : public DisplayObject {
 public:
  [[nodiscard]] const ShapeStyle& style() const { return style_; }
  void setFill(Color c) {
    style_.fill = c;
    invalidate();
  }

 protected:
  explicit Shape(ShapeStyle style) : style_(style) {}
  // Outline of the shape in own units, clockwise; `pixelsPerUnit` chooses how finely curves are cut.
  [[nodiscard]] virtual std::vector<Vec2> outline(float pixelsPerUnit) const = 0;
  void draw(RenderContext& context, const Affine& toTarget, Color color) const override;

 private:
  ShapeStyle style_;
};

// A rectangle, with rounded corners when `cornerRadius` is above 0.
class RectShape final : public Shape {
 public:
  RectShape(Size size, ShapeStyle style = {}, float cornerRadius = 0)
      : Shape(style), size_(size), radius_(cornerRadius) {}
  [[nodiscard]] Size size() const override { return size_; }
  void setSize(Size s) {
    set(size_.width, s.width);
    set(size_.height, s.height);
  }

 private:
  [[nodiscard]] std::vector<Vec2> outline(float pixelsPerUnit) const override;
  Size size_;
  float radius_;
};

class Circle final : public Shape {
 public:
  explicit Circle(float radius, ShapeStyle style = {}) : Shape(style), radius_(radius) {}
  [[nodiscard]] Size size() const override { return {radius_ * 2, radius_ * 2}; }
  [[nodiscard]] float radius() const { return radius_; }

 private:
  [[nodiscard]] std::vector<Vec2> outline(float pixelsPerUnit) const override;
  float radius_;
};

// A wide line through points given in its own units; its origin is (0, 0), whatever the anchor.
class Line final : public DisplayObject {
 public:
  Line(std::vector<Vec2> points, Color color, float width)
      : points_(std::move(points)), color_(color), width_(width) {}
  void append(Vec2 p) {
    points_.push_back(p);
    invalidate();
  }
  [[nodiscard]] const std::vector<Vec2>& points() const { return points_; }
  [[nodiscard]] Size size() const override;
  [[nodiscard]] Rect localBounds() const override;
  void draw(RenderContext& context, const Affine& toTarget, Color color) const override;

 private:
  std::vector<Vec2> points_;
  Color color_;
  float width_;
};

// Tessellation shared by the shapes: a convex polygon (target pixels) filled with a feathered rim, and a band
// along a closed or open outline.
void fillConvex(RenderContext& context, const std::vector<Vec2>& polygon, std::uint32_t color);
void strokeOutline(RenderContext& context, const std::vector<Vec2>& polygon, float width, std::uint32_t color,
                   bool closed);

}  // namespace varnolo::engine
