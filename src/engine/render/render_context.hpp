#pragma once

#include <optional>
#include <vector>

#include "engine/render/texture.hpp"
#include "platform/graphics.hpp"

namespace varnolo::engine {

class Fonts;

// Collects the triangles of a frame and hands them to the device in as few batches as the state allows: a
// batch ends only where the texture, the mask or the grayscale switch changes.
class RenderContext {
 public:
  // `white` is the plain texture that shapes draw with; without one the context makes its own.
  RenderContext(platform::Graphics& graphics, Fonts* fonts, float pixelsPerUnit,
                std::shared_ptr<Texture> white = nullptr)
      : graphics_(&graphics), fonts_(fonts), pixelsPerUnit_(pixelsPerUnit), white_(std::move(white)) {}

  struct State {
    platform::TextureId texture;
    std::optional<platform::Mask> mask;
    bool grayscale = false;
    friend bool operator==(const State& a, const State& b) {
      return a.texture == b.texture && a.grayscale == b.grayscale &&
             a.mask.has_value() == b.mask.has_value() &&
             (!a.mask ||
              (a.mask->texture == b.mask->texture && sameAffine(a.mask->toMaskUv, b.mask->toMaskUv)));
    }
  };

  // A textured quad: corners in target pixels (top-left, top-right, bottom-right, bottom-left), uv 0 to 1.
  void quad(platform::TextureId texture, const Vec2 (&corners)[4], Rect uv, std::uint32_t color);
  // Triangles of the white texture (shapes): vertices in target pixels.
  void triangles(std::span<const platform::Vertex> vertices, std::span<const std::uint32_t> indices);
  void triangles(platform::TextureId texture, std::span<const platform::Vertex> vertices,
                 std::span<const std::uint32_t> indices);
  void flush();

  void setMask(std::optional<platform::Mask> mask) { pending_.mask = mask; }
  [[nodiscard]] const std::optional<platform::Mask>& mask() const { return pending_.mask; }
  void setGrayscale(bool on) { pending_.grayscale = on; }
  [[nodiscard]] bool grayscale() const { return pending_.grayscale; }

  [[nodiscard]] platform::Graphics& graphics() const { return *graphics_; }
  [[nodiscard]] Fonts* fonts() const { return fonts_; }
  [[nodiscard]] float pixelsPerUnit() const { return pixelsPerUnit_; }
  [[nodiscard]] platform::TextureId whiteTexture();

  static bool sameAffine(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
  }

 private:
  void use(platform::TextureId texture);

  platform::Graphics* graphics_;
  Fonts* fonts_;
  float pixelsPerUnit_;
  State current_;
  State pending_;
  std::vector<platform::Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::shared_ptr<Texture> white_;
};

}  // namespace varnolo::engine
