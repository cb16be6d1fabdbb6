#pragma once

#include <memory>
#include <vector>

#include "engine/display/stage.hpp"

namespace varnolo::engine {

// Delivers the pointer to display objects: a touch goes to the front-most object under it that listens, and on
// to the next one beneath while a listener declines it; with the focus set, only to the focused object. A touch
// that ends near where it began is also a tap.
class TouchRouter {
 public:
  explicit TouchRouter(Stage& stage) : stage_(&stage) {}

  void touch(TouchEvent::Phase phase, Vec2 content);
  // Mouse wheel over `content`: the front-most wheel listener under it that takes it.
  void wheel(Vec2 content, float dy);

  static constexpr float kTapSlop = 20;  // content units a tap may wander

  using WheelListener = std::function<bool(Vec2 content, float dy)>;
  // Wheel listeners belong to display objects (scroll views) and end with them.
  void addWheelListener(const std::shared_ptr<DisplayObject>& owner, WheelListener listener);

 private:
  Stage* stage_;
  Vec2 start_;
  bool down_ = false;
  bool moved_ = false;
  struct Wheel {
    std::weak_ptr<DisplayObject> owner;
    WheelListener listener;
  };
  std::vector<Wheel> wheels_;
};

}  // namespace varnolo::engine
