#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/bitmap.hpp"
#include "platform/geometry.hpp"

namespace varnolo::platform {

struct TextureId {
  std::uint32_t value = 0;
  [[nodiscard]] explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(TextureId, TextureId) = default;
};

// Positions are in pixels of the current target; colours are premultiplied RGBA8.
struct Vertex {
  float x, y;
  float u, v;
  std::uint32_t color;
};

// A mask multiplies coverage by the mask texture's luminance; `toMaskUv` maps target pixels to its
// coordinates.
struct Mask {
  TextureId texture;
  Affine toMaskUv;
};

struct DrawBatch {
  TextureId texture;
  std::optional<Mask> mask;
  bool grayscale = false;
  std::span<const Vertex> vertices;
  std::span<const std::uint32_t> indices;
};

struct FrameStats {
  int drawCalls = 0;
  int triangles = 0;
};

// What the engine draws with: batched textured triangles, masks, grayscale and offscreen targets.
class Graphics {
 public:
  virtual ~Graphics() = default;

  // Returns an empty id when the texture could not be made (the caller then draws nothing).
  virtual TextureId createTexture(const Bitmap& bitmap) = 0;
  // A texture that can also be drawn into; its contents start transparent.
  virtual TextureId createRenderTarget(int width, int height) = 0;
  virtual void destroyTexture(TextureId id) = 0;
  [[nodiscard]] virtual Size textureSize(TextureId id) const = 0;

  // Starts drawing into `target` (the window when empty), cleared to `clear`.
  virtual void begin(TextureId target, Color clear) = 0;
  // Starts drawing into the render target `target` over what it holds.
  virtual void beginOver(TextureId target) = 0;
  virtual void draw(const DrawBatch& batch) = 0;
  // Ends the drawing into the target begun last; for the window, shows the frame.
  virtual void end() = 0;

  // The pixels of `target` (the window when empty), as last drawn.
  [[nodiscard]] virtual Bitmap readPixels(TextureId target) = 0;
  // Counts since the last `begin` of the window.
  [[nodiscard]] virtual FrameStats stats() const = 0;
  // Size of the window's drawable in pixels.
  [[nodiscard]] virtual Size drawableSize() const = 0;
};

}  // namespace varnolo::platform
