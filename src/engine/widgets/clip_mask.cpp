#include "engine/widgets/clip_mask.hpp"

#include "engine/engine.hpp"

namespace varnolo::engine {

std::optional<MaskSpec> rectangleMask(Engine& engine, Size size) {
  // The white texture stretched over the whole rectangle.
  const auto& texture = engine.whiteTexture();
  if (!texture) return std::nullopt;
  return MaskSpec{texture, {size.width / 2, size.height / 2}, {1, 1}, size};
}

}  // namespace varnolo::engine
