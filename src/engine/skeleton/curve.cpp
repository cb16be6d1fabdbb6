#include "engine/skeleton/curve.hpp"

#include <algorithm>

namespace varnolo::engine::skeleton {

namespace {

// Enough halvings that the error in time is far below one frame of any animation.
constexpr int kBisectionSteps = 24;

float cubic(float s, float p1, float p2) {
  const float u = 1 - s;
  return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}

}  // namespace

Curve Curve::bezier(float x1, float y1, float x2, float y2) {
  // Control times outside 0..1 would make time run backwards along the curve.
  return {Kind::Bezier, std::clamp(x1, 0.f, 1.f), y1, std::clamp(x2, 0.f, 1.f), y2};
}

float Curve::at(float t) const {
  t = std::clamp(t, 0.f, 1.f);
  switch (kind) {
    case Kind::Linear:
      return t;
    case Kind::Stepped:
      return t >= 1 ? 1.f : 0.f;
    case Kind::Bezier: {
      float lo = 0, hi = 1;
      for (int i = 0; i < kBisectionSteps; ++i) {
        const float mid = (lo + hi) / 2;
        (cubic(mid, cx1, cx2) < t ? lo : hi) = mid;
      }
      return cubic((lo + hi) / 2, cy1, cy2);
    }
  }
  return t;
}

}  // namespace varnolo::engine::skeleton
