#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/render/texture.hpp"
#include "platform/geometry.hpp"

namespace varnolo::engine {

class Group;
class RenderContext;
class Stage;

// A touch as display objects receive it; positions are in content units.
struct TouchEvent {
  enum class Phase { Began, Moved, Ended, Cancelled };
  Phase phase = Phase::Began;
  Vec2 position;
  Vec2 start;  // where this touch began
};

struct TapEvent {
  Vec2 position;
  int taps = 1;
};

// A mask: a picture whose luminance is the coverage of what it masks, placed by the masked object's origin.
struct MaskSpec {
  std::shared_ptr<Texture> texture;
  Vec2 offset;  // centre of the mask in the masked object's units
  Vec2 scale{1, 1};
  Size size;  // the mask's size in those units before scaling
};

// The base of every element of the display tree. Its position is where its anchor point lies in its parent;
// the anchor is a fraction of its own bounds (0.5, 0.5 by default: the centre). Every change marks the frame
// as needing a redraw, so a frame in which nothing changed is not drawn.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;
  virtual ~DisplayObject() = default;

  [[nodiscard]] float x() const { return x_; }
  [[nodiscard]] float y() const { return y_; }
  [[nodiscard]] Vec2 position() const { return {x_, y_}; }
  void setX(float v) { set(x_, v); }
  void setY(float v) { set(y_, v); }
  void setPosition(float px, float py) {
    set(x_, px);
    set(y_, py);
  }
  [[nodiscard]] float xScale() const { return xScale_; }
  [[nodiscard]] float yScale() const { return yScale_; }
  void setXScale(float v) { set(xScale_, v); }
  void setYScale(float v) { set(yScale_, v); }
  void setScale(float s) { setScale(s, s); }
  void setScale(float sx, float sy) {
    set(xScale_, sx);
    set(yScale_, sy);
  }
  [[nodiscard]] float rotation() const { return rotation_; }
  void setRotation(float degrees) { set(rotation_, degrees); }
  [[nodiscard]] float alpha() const { return alpha_; }
  void setAlpha(float a) { set(alpha_, a); }
  [[nodiscard]] bool visible() const { return visible_; }
  void setVisible(bool v);
  [[nodiscard]] Vec2 anchor() const { return anchor_; }
  void setAnchor(float ax, float ay) {
    set(anchor_.x, ax);
    set(anchor_.y, ay);
  }
  [[nodiscard]] Color tint() const { return tint_; }
  void setTint(Color c);
  // The grayscale fill effect, for this object and everything in it.
  [[nodiscard]] bool grayscale() const { return grayscale_; }
  void setGrayscale(bool on);
  [[nodiscard]] const std::optional<MaskSpec>& mask() const { return mask_; }
  void setMask(std::optional<MaskSpec> mask);

  // Width and height before scaling, in content units. Setting them stretches images and shapes.
  [[nodiscard]] virtual Size size() const = 0;
  [[nodiscard]] float width() const { return size().width; }
  [[nodiscard]] float height() const { return size().height; }

  // A name for tests and the script driver: the atlas frame or the text that the object shows.
  [[nodiscard]] virtual std::string label() const { return {}; }

  [[nodiscard]] Group* parent() const { return parent_; }
  // Removes this object from its group. The object is freed once nothing dispatching to it holds it.
  void removeFromParent();

  // Transform from this object's own units (origin at its anchor) to its parent's.
  [[nodiscard]] Affine localTransform() const;
  // Transform from this object's own units to the stage's content units.
  [[nodiscard]] Affine contentTransform() const;
  // This object's bounds in its own units: the rectangle whose anchor point is the origin.
  [[nodiscard]] virtual Rect localBounds() const;
  // Bounds in content units (the box of the transformed corners).
  [[nodiscard]] Rect contentBounds() const;
  // Bounds in the parent's units (the box of the transformed corners).
  [[nodiscard]] Rect parentBounds() const;
  [[nodiscard]] Vec2 toLocal(Vec2 content) const { return contentTransform().inverse().apply(content); }
  // True when the object and every group above it are visible and the top of its chain is the stage.
  [[nodiscard]] bool onStage() const;

  // Touch and tap listeners. A listener returns true when it handled the event; otherwise the event goes on
  // to the object beneath. Only objects with a listener are hit.
  void setTouchListener(std::function<bool(const TouchEvent&)> listener) { touch_ = std::move(listener); }
  void setTapListener(std::function<bool(const TapEvent&)> listener) { tap_ = std::move(listener); }
  [[nodiscard]] bool hasTouchListener() const { return static_cast<bool>(touch_); }
  [[nodiscard]] bool hasTapListener() const { return static_cast<bool>(tap_); }
  bool dispatchTouch(const TouchEvent& e) {
    if (!touch_) return false;
    const auto listener = touch_;  // the listener may replace itself
    return listener(e);
  }
  bool dispatchTap(const TapEvent& e) {
    if (!tap_) return false;
    const auto listener = tap_;
    return listener(e);
  }
  // Lets an invisible object still receive touches (hidden hit areas).
  [[nodiscard]] bool hitTestable() const { return hitTestable_; }
  void setHitTestable(bool on) { hitTestable_ = on; }
  // Whether a point in content units hits this object; groups answer for their children.
  [[nodiscard]] virtual bool hits(Vec2 content) const;

  // Draws this object; `toTarget` maps its own units to target pixels, `color` is the inherited tint and
  // alpha.
  virtual void draw(RenderContext& context, const Affine& toTarget, Color color) const = 0;

  // Marks the frame as changed.
  void invalidate() const;

 protected:
  template <class T>
  void set(T& field, T value) {
    if (field != value) {
      field = value;
      invalidate();
    }
  }

 private:
  friend class Group;
  friend class Stage;
  [[nodiscard]] virtual Stage* asStage() { return nullptr; }

  Group* parent_ = nullptr;
  float x_ = 0, y_ = 0;
  float xScale_ = 1, yScale_ = 1;
  float rotation_ = 0;
  float alpha_ = 1;
  bool visible_ = true;
  bool hitTestable_ = false;
  bool grayscale_ = false;
  Vec2 anchor_{0.5f, 0.5f};
  Color tint_;
  std::optional<MaskSpec> mask_;
  std::function<bool(const TouchEvent&)> touch_;
  std::function<bool(const TapEvent&)> tap_;
};

}  // namespace varnolo::engine
