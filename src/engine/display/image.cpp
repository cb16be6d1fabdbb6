/*
 * Draws a region of a texture as one coloured quad.
 */
#include "engine/display/image.hpp"

#include "engine/render/render_context.hpp"

namespace varnolo::engine {

void drawRegion(RenderContext& context, const TextureRegion& region, Rect b, const Affine& toTarget,
                Color color) {
  // The sizes are divisors below, so a texture of zero width or height is turned away.
  if (!region.texture || region.texture->width() <= 0 || region.texture->height() <= 0) return;
  const float tw = static_cast<float>(region.texture->width());
  const float th = static_cast<float>(region.texture->height());
  // Pixels become 0..1 texture coordinates: in a texture 256 wide, a region 128 wide that starts
  // at 64 gets u 0.25 and width 0.5.
  const Rect uv{region.pixels.x / tw, region.pixels.y / th, region.pixels.width / tw,
                region.pixels.height / th};
  const Vec2 corners[4] = {toTarget.apply({b.x, b.y}), toTarget.apply({b.right(), b.y}),
                           toTarget.apply({b.right(), b.bottom()}), toTarget.apply({b.x, b.bottom()})};
  context.quad(region.texture->id(), corners, uv, color.premultiplied());
}

void Image::draw(RenderContext& context, const Affine& toTarget, Color color) const {
  drawRegion(context, region_, localBounds(), toTarget, color);
}

}  // namespace varnolo::engine
