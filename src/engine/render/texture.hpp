#pragma once

#include <memory>

#include "platform/bitmap.hpp"
#include "platform/graphics.hpp"

namespace varnolo::engine {

// A texture on the graphics device, freed when the last image that shows it lets go.
class Texture {
 public:
  Texture(platform::Graphics& graphics, platform::TextureId id, int width, int height)
      : graphics_(&graphics), id_(id), width_(width), height_(height) {}
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture() {
    if (id_) graphics_->destroyTexture(id_);
  }

  // Nothing when the device cannot make it.
  static std::shared_ptr<Texture> fromBitmap(platform::Graphics& graphics, const Bitmap& bitmap) {
    const auto id = graphics.createTexture(bitmap);
    if (!id) return nullptr;
    return std::make_shared<Texture>(graphics, id, bitmap.width, bitmap.height);
  }

  [[nodiscard]] platform::TextureId id() const { return id_; }
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

 private:
  platform::Graphics* graphics_;
  platform::TextureId id_;
  int width_;
  int height_;
};

// A rectangle of a texture, in its pixels.
struct TextureRegion {
  std::shared_ptr<Texture> texture;
  Rect pixels;
};

}  // namespace varnolo::engine
