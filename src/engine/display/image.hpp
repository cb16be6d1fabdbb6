#pragma once

#include <string>
#include <utility>

#include "engine/display/display_object.hpp"

namespace varnolo::engine {

// A picture: a region of a texture (an atlas frame, a file, a capture) drawn at a size of its own.
class Image : public DisplayObject {
 public:
  Image(TextureRegion region, Size size, std::string label = {})
      : region_(std::move(region)), size_(size), label_(std::move(label)) {}

  [[nodiscard]] Size size() const override { return size_; }
  void setSize(Size s) {
    set(size_.width, s.width);
    set(size_.height, s.height);
  }
  [[nodiscard]] std::string label() const override { return label_; }
  [[nodiscard]] const TextureRegion& region() const { return region_; }
  void setRegion(TextureRegion region, std::string label = {}) {
    region_ = std::move(region);
    label_ = std::move(label);
    invalidate();
  }
  void draw(RenderContext& context, const Affine& toTarget, Color color) const override;

 private:
  TextureRegion region_;
  Size size_;
  std::string label_;
};

// Draws `region` over `bounds` (own units) with the given transform and colour; shared by images and sprites.
void drawRegion(RenderContext& context, const TextureRegion& region, Rect bounds, const Affine& toTarget,
                Color color);

}  // namespace varnolo::engine
