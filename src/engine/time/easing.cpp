/*
 * Turns linear progress into eased progress with one closed formula per curve. It keeps no state,
 * so the same input gives the same output.
 */
#include "engine/time/easing.hpp"

#include <cmath>
#include <numbers>

namespace varnolo::engine {

float ease(Easing easing, float t) {
  // The ends are returned exactly: OutExpo's formula at t = 1 would give 1 - 2^-10, about 0.999,
  // and leave a transition just short of its end value.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float back = 1.70158f;
  switch (easing) {
    case Easing::Linear:
      return t;
    case Easing::InQuad:
      return t * t;
    case Easing::OutQuad:
      return t * (2 - t);
    case Easing::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Easing::InCubic:
      return t * t * t;
    case Easing::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Easing::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Easing::OutExpo:
      return 1 - std::pow(2.f, -10 * t);
    case Easing::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    // Overshoots before it settles: t = 0.5 gives about 1.088, so callers must accept results
    // outside 0..1.
    case Easing::OutBack: {
      const float u = t - 1;
      return 1 + (back + 1) * u * u * u + back * u * u;
    }
    case Easing::InBack:
      return (back + 1) * t * t * t - back * t * t;
    case Easing::OutElastic:
      return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * std::numbers::pi_v<float> / 3)) + 1;
    case Easing::OutBounce: {
      constexpr float n = 7.5625f, d = 2.75f;
      if (t < 1 / d) return n * t * t;
      if (t < 2 / d) {
        // Measures t from the middle of this arc: t = 0.5 gives 0.765625.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
      }
      if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
      }
      t -= 2.625f / d;
      return n * t * t + 0.984375f;
    }
  }
  return t;
}

}  // namespace varnolo::engine
