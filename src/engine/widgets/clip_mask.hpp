#pragma once

#include <optional>

#include "engine/display/display_object.hpp"

namespace varnolo::engine {

class Engine;

// A mask that clips to a rectangle of `size` whose top-left corner is the masked object's origin: a plain
// white picture, since the renderer gives no coverage outside the mask. Nothing when the device cannot make
// it.
[[nodiscard]] std::optional<MaskSpec> rectangleMask(Engine& engine, Size size);

}  // namespace varnolo::engine
