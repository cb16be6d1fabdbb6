#pragma once

#include <functional>
#include <optional>

#include "game/round/drawing_replayer.hpp"
#include "platform/geometry.hpp"

namespace varnolo::game {

// What the stroke callbacks need of the in-game screen. Either function may be empty.
struct StrokeScreen {
  // Whether the players-guessed counter exists: live strokes are drawn only while it does.
  std::function<bool()> counterExists;
  // Brings the hint group and the timer group to the front after each stroke.
  std::function<void()> raiseOverlays;
  // The visible size of the view, for the live replay's margin.
  Size view;
};

// Draws a point as a filled dot, at its place in the design region joined to the previous point by a line
// twice as wide, with no other rule: for catching up with a running round.
[[nodiscard]] DrawingReplayer::PointCallback drawStrokeInstant(StrokeScreen screen);
// The same, live: only while the counter exists, and kept inside a margin of the view.
[[nodiscard]] DrawingReplayer::PointCallback drawStrokeLive(StrokeScreen screen);

// The live replay's margin: a point nearer the view's edge is not drawn, and a dot that would reach into it
// shrinks by steps of this many units until it fits.
inline constexpr float kLiveMargin = 30;
inline constexpr float kLiveShrinkStep = 2;

// Where a drawing's (0, 0) stands in a view: drawings are made on the design region, which a wider or
// taller view shows in its middle.
[[nodiscard]] Vec2 drawingOrigin(Size view);

// The radius of a live dot at `centre` of size `size`, taken down step by step until the dot stays out of the
// margin (it can end at zero or below); nothing when the centre itself lies in the margin.
[[nodiscard]] std::optional<float> liveRadius(Vec2 centre, float size, Size view);

}  // namespace varnolo::game
