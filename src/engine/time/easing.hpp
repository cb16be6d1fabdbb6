#pragma once

namespace varnolo::engine {

// Easing curves of transitions: progress 0..1 in, eased progress out.
enum class Easing {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutExpo,
  InOutExpo,
  OutBack,
  InBack,
  OutElastic,
  OutBounce
};

[[nodiscard]] float ease(Easing easing, float t);

}  // namespace varnolo::engine
