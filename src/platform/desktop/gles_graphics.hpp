#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/graphics.hpp"

struct SDL_Window;

namespace varnolo::platform::desktop {

// Graphics on OpenGL ES 2, as on phones. Works on the window's context, which must be current while this
// lives: the window that owns it destroys it before the context. Colours and textures are premultiplied.
class GlesGraphics final : public Graphics {
 public:
  // 32-bit indices need an extension; without it a batch is split into draws of 16-bit indices.
  enum class Indices { Best, Short };

  explicit GlesGraphics(SDL_Window* window, Indices indices = Indices::Best);
  GlesGraphics(const GlesGraphics&) = delete;
  GlesGraphics& operator=(const GlesGraphics&) = delete;
  ~GlesGraphics() override;

  TextureId createTexture(const Bitmap& bitmap) override;
  TextureId createRenderTarget(int width, int height) override;
  void destroyTexture(TextureId id) override;
  [[nodiscard]] Size textureSize(TextureId id) const override;

  void begin(TextureId target, Color clear) override;
  void beginOver(TextureId target) override;
  void draw(const DrawBatch& batch) override;
  void end() override;

  [[nodiscard]] Bitmap readPixels(TextureId target) override;
  [[nodiscard]] FrameStats stats() const override { return stats_; }
  [[nodiscard]] Size drawableSize() const override;

  // Waits until the device has finished every command given so far (benchmarks count the device's work).
  void finish();

 private:
  struct GlTexture {
    std::uint32_t texture = 0;
    std::uint32_t framebuffer = 0;  // render targets only
    int width = 0;
    int height = 0;
  };

  void warmUp();
  TextureId add(GlTexture texture);
  void bindTarget(TextureId target);
  void drawShortElements(const DrawBatch& batch);
  void submit(std::span<const Vertex> vertices, const void* indices, std::size_t count, bool wide);

  SDL_Window* window_;
  bool wideIndices_;
  std::uint32_t program_ = 0;
  std::uint32_t vertexBuffer_ = 0;
  std::uint32_t indexBuffer_ = 0;
  int maxTextureSize_ = 0;
  struct Uniforms {
    int projection = -1;
    int useMask = -1;
    int maskRow0 = -1;
    int maskRow1 = -1;
    int grayscale = -1;
  } uniforms_;
  std::unordered_map<std::uint32_t, GlTexture> textures_;
  std::uint32_t nextId_ = 1;
  std::vector<TextureId> targets_;  // begun and not yet ended; the window is the empty id
  FrameStats stats_;
  // Scratch for batches split into 16-bit indices.
  std::vector<Vertex> shortVertices_;
  std::vector<std::uint16_t> shortIndices_;
  std::vector<std::int32_t> remap_;
};

}  // namespace varnolo::platform::desktop
