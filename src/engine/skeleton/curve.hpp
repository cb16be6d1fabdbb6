#pragma once

namespace varnolo::engine::skeleton {

// How a keyframe's value moves towards the next key's: straight, held until the next key, or eased along a
// cubic bezier from (0, 0) to (1, 1) through the two control points (x is time, y is value, both 0 to 1).
struct Curve {
  enum class Kind { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

  static Curve bezier(float x1, float y1, float x2, float y2);
  // The fraction of the way to the next value at `t`, the fraction of the way to the next key's time.
  [[nodiscard]] float at(float t) const;
};

}  // namespace varnolo::engine::skeleton
