#pragma once

#include <memory>
#include <vector>

#include "engine/display/group.hpp"

namespace varnolo::engine {

// The content area and where it lies on the target: the design region of 1920 by 1080 always fits inside; on
// screens of other proportions the longer side grows. The area is letterboxed onto the window.
struct Viewport {
  Size content;  // content units
  Size pixels;   // target pixels
  float pixelsPerUnit = 1;
  Vec2 offset;  // target pixels of the content's top-left corner

  static constexpr float kDesignWidth = 1920;
  static constexpr float kDesignHeight = 1080;
  // The threshold is the decimal 1.78, not 16/9.
  static constexpr float kAspectThreshold = 1.78f;

  // The content area for a screen of these pixels (long side over short side decides which side grows).
  static Size contentFor(Size screenPixels);
  // Places `content` on a target of `pixels`, scaled to fit and centred.
  static Viewport fit(Size content, Size pixels);
  [[nodiscard]] Affine contentToPixels() const {
    return Affine::translate(offset.x, offset.y) * Affine::scale(pixelsPerUnit, pixelsPerUnit);
  }
};

// The root of the display tree. It knows whether anything changed since it was last drawn, finds what a
// touch hits and holds the touch focus.
class Stage final : public Group {
 public:
  Stage() = default;

  void markDirty() { dirty_ = true; }
  [[nodiscard]] bool dirty() const { return dirty_; }
  void clearDirty() { dirty_ = false; }

  // Every object with a listener of the kind under `content`, front to back (a child before its group).
  [[nodiscard]] std::vector<std::shared_ptr<DisplayObject>> hitsAt(Vec2 content, bool taps) const;

  // While an object has the focus, every touch goes to it alone.
  void setFocus(const std::shared_ptr<DisplayObject>& object) { focus_ = object; }
  [[nodiscard]] std::shared_ptr<DisplayObject> focus() const { return focus_.lock(); }

 private:
  [[nodiscard]] Stage* asStage() override { return this; }
  bool dirty_ = true;
  std::weak_ptr<DisplayObject> focus_;
};

}  // namespace varnolo::engine
