/*
 * Gathers quads and triangle lists into one vertex and index buffer and draws them once the next
 * shape needs another state. The header's setters only change the pending state; use() adds the
 * shape's texture to it and compares the result with the waiting batch. Nothing here draws the
 * last batch by itself, so a caller has to end with flush().
 */
#include "engine/render/render_context.hpp"

namespace varnolo::engine {

platform::TextureId RenderContext::whiteTexture() {
  // When the device cannot make the texture, white_ stays null and the next call tries again.
  if (!white_) {
    Bitmap white(2, 2);
    std::fill(white.pixels.begin(), white.pixels.end(), std::uint8_t{255});
    white_ = Texture::fromBitmap(*graphics_, white);
  }
  return white_ ? white_->id() : platform::TextureId{};
}

void RenderContext::use(platform::TextureId texture) {
  State wanted = pending_;
  wanted.texture = texture;
  // The waiting triangles are drawn with current_, so they must go out before it is overwritten.
  if (!(wanted == current_) && !vertices_.empty()) flush();
  current_ = wanted;
}

void RenderContext::quad(platform::TextureId texture, const Vec2 (&corners)[4], Rect uv,
                         std::uint32_t color) {
  if (!texture) return;
  use(texture);
  // Indices count from the start of the batch: with 8 vertices waiting, a quad adds 8, 9, 10, 8,
  // 10, 11.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.push_back({corners[0].x, corners[0].y, uv.x, uv.y, color});
  vertices_.push_back({corners[1].x, corners[1].y, uv.right(), uv.y, color});
  vertices_.push_back({corners[2].x, corners[2].y, uv.right(), uv.bottom(), color});
  vertices_.push_back({corners[3].x, corners[3].y, uv.x, uv.bottom(), color});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
}

void RenderContext::triangles(std::span<const platform::Vertex> vertices,
                              std::span<const std::uint32_t> indices) {
  triangles(whiteTexture(), vertices, indices);
}

void RenderContext::triangles(platform::TextureId texture, std::span<const platform::Vertex> vertices,
                              std::span<const std::uint32_t> indices) {
  if (!texture || vertices.empty()) return;
  use(texture);
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (std::uint32_t i : indices) indices_.push_back(base + i);
}

void RenderContext::flush() {
  if (vertices_.empty()) return;
  graphics_->draw({current_.texture, current_.mask, current_.grayscale, vertices_, indices_});
  vertices_.clear();
  indices_.clear();
}

}  // namespace varnolo::engine
