#pragma once

#include "engine/skeleton/skeleton.hpp"

namespace varnolo::engine::skeleton {

// Poses the skeleton as `animation` stands at `time` seconds (clamped to its keys): every keyed bone and
// slot takes the keyed value over its setup pose. What the animation does not key is left as it is.
void applyAnimation(const Animation& animation, Skeleton& skeleton, float time);

}  // namespace varnolo::engine::skeleton
