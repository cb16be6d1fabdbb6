#include "game/round/stroke_painter.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/display/stage.hpp"

namespace varnolo::game {
namespace {

// The joining line is twice as wide as the dot's radius.
constexpr float kLineWidthPerRadius = 2;

void paint(const DrawingPoint& point, const DrawingPoint& previous, float radius, Vec2 origin,
           engine::Group& chunk) {
  // A radius of zero or less (a centre less than one step inside the margin) draws neither dot nor line.
  if (!(radius > 0)) return;
  const Color color = point.color;
  const Vec2 at = point.position + origin;
  auto dot = chunk.add<engine::Circle>(radius, engine::ShapeStyle{color});
  dot->setPosition(at.x, at.y);
  if (previous.kind == DrawingPoint::Kind::Dot) {
    chunk.add<engine::Line>(std::vector<Vec2>{previous.position + origin, at}, color,
                            kLineWidthPerRadius * radius);
  }
}

void raise(const StrokeScreen& screen) {
  if (screen.raiseOverlays) screen.raiseOverlays();
}

}  // namespace

Vec2 drawingOrigin(Size view) {
  return {std::max(0.f, (view.width - engine::Viewport::kDesignWidth) / 2),
          std::max(0.f, (view.height - engine::Viewport::kDesignHeight) / 2)};
}

std::optional<float> liveRadius(Vec2 centre, float size, Size view) {
  const double left = static_cast<double>(centre.x) - kLiveMargin;
  const double right = static_cast<double>(view.width) - kLiveMargin - centre.x;
  const double top = static_cast<double>(centre.y) - kLiveMargin;
  const double bottom = static_cast<double>(view.height) - kLiveMargin - centre.y;
  const double room = std::min({left, right, top, bottom});
  if (room < 0) return std::nullopt;
  const double r = size;
  if (r <= room) return size;
  // The loop "while the dot reaches the margin, take a step off" ends at the first radius at or under the
  // room, which lies less than a step under it; computed, so that a huge size cannot hang the frame.
  const double over = std::fmod(r - room, static_cast<double>(kLiveShrinkStep));
  return static_cast<float>(over == 0 ? room : room - (kLiveShrinkStep - over));
}

DrawingReplayer::PointCallback drawStrokeInstant(StrokeScreen screen) {
  return [screen = std::move(screen)](const DrawingPoint& point, const DrawingPoint* previous,
                                      engine::Group& chunk) {
    if (previous == nullptr) return;
    if (point.kind == DrawingPoint::Kind::Dot) {
      paint(point, *previous, point.size, drawingOrigin(screen.view), chunk);
    }
    raise(screen);
  };
}

DrawingReplayer::PointCallback drawStrokeLive(StrokeScreen screen) {
  return [screen = std::move(screen)](const DrawingPoint& point, const DrawingPoint* previous,
                                      engine::Group& chunk) {
    if (previous == nullptr) return;
    if (!screen.counterExists || !screen.counterExists()) return;
    if (point.kind == DrawingPoint::Kind::Dot) {
      const Vec2 origin = drawingOrigin(screen.view);
      const auto radius = liveRadius(point.position + origin, point.size, screen.view);
      if (!radius) return;  // passed over; it still becomes the previous point
      paint(point, *previous, *radius, origin, chunk);
    }
    raise(screen);
  };
}

}  // namespace varnolo::game
