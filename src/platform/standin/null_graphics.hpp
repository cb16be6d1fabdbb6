/*
 * Hands out texture ids and remembers the size under each, while draw calls only add to the
 * frame's counts. A pass without a target starts a frame and clears the counts, so they cover what
 * was drawn since then.
 */
#pragma once

#include <map>

#include "platform/graphics.hpp"

namespace varnolo::platform {

// Graphics that keep sizes and counts but draw nothing: for tests that do not look at pixels.
class NullGraphics final : public Graphics {
 public:
  explicit NullGraphics(Size drawable = {1920, 1080}) : drawable_(drawable) {}

  TextureId createTexture(const Bitmap& bitmap) override {
    return add(static_cast<float>(bitmap.width), static_cast<float>(bitmap.height));
  }
  TextureId createRenderTarget(int width, int height) override {
    return add(static_cast<float>(width), static_cast<float>(height));
  }
  void destroyTexture(TextureId id) override { sizes_.erase(id.value); }
  [[nodiscard]] Size textureSize(TextureId id) const override {
    const auto it = sizes_.find(id.value);
    // An unknown or destroyed id gives a default Size, not an error.
    return it == sizes_.end() ? Size{} : it->second;
  }
  void beginOver(TextureId) override {}
  void begin(TextureId target, Color) override {
    // A pass into a render target leaves the counts alone, so its draws are added to the frame
    // already running.
    if (!target) {
      stats_ = {};
      ++frames_;
    }
  }
  void draw(const DrawBatch& batch) override {
    ++stats_.drawCalls;
    // Three indices make one triangle; a remainder is dropped, so 7 indices count as 2.
    stats_.triangles += static_cast<int>(batch.indices.size() / 3);
  }
  void end() override {}
  [[nodiscard]] Bitmap readPixels(TextureId) override {
    // The bitmap takes the drawable's size, whichever texture is asked for.
    return Bitmap(static_cast<int>(drawable_.width), static_cast<int>(drawable_.height));
  }
  [[nodiscard]] FrameStats stats() const override { return stats_; }
  [[nodiscard]] Size drawableSize() const override { return drawable_; }
  void setDrawableSize(Size s) { drawable_ = s; }
  [[nodiscard]] int frames() const { return frames_; }
  [[nodiscard]] std::size_t liveTextures() const { return sizes_.size(); }

 private:
  TextureId add(float w, float h) {
    const TextureId id{next_++};
    sizes_[id.value] = {w, h};
    return id;
  }
  Size drawable_;
  std::map<std::uint32_t, Size> sizes_;
  std::uint32_t next_ = 1;
  FrameStats stats_;
  int frames_ = 0;
};

}  // namespace varnolo::platform
