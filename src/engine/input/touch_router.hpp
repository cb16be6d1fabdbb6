#pragma once

#include <memory>
#include <vector>

#include "engine/display/stage.hpp"

namespace varnolo::engine {

// Delivers the pointer to display objects: a touch goes to the front-most object under it that listens, and
// on to the next one beneath while a listener declines it; with the focus set, only to the focused object. A
// touch that ends near where it began is also a tap.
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

  // An interceptor watches every phase of a touch held by its owner or by anything inside it, before the
  // holder sees it (the Began after). Returning true for a Began or a Moved takes the touch over: the holder
  // gets a Cancelled touch, the owner gets the focus and the touch is no tap. Scroll views use it to take a
  // drag away from the buttons and rows in their content; the owner's own later interceptors go on watching
  // a touch it took, those of the objects around it do not. Interceptors end with their owners; the innermost
  // is asked first.
  using Interceptor = std::function<bool(const TouchEvent&)>;
  void addInterceptor(const std::shared_ptr<DisplayObject>& owner, Interceptor listener);

 private:
  void deliver(const TouchEvent& event);
  bool intercepted(const TouchEvent& event);
  void watchFrom(const std::shared_ptr<DisplayObject>& holder);

  Stage* stage_;
  Vec2 start_;
  bool down_ = false;
  bool moved_ = false;
  struct Wheel {
    std::weak_ptr<DisplayObject> owner;
    WheelListener listener;
  };
  std::vector<Wheel> wheels_;
  struct Watcher {
    std::weak_ptr<DisplayObject> owner;
    Interceptor listener;
  };
  std::vector<Watcher> interceptors_;
  std::vector<Watcher> watching_;        // those over the current touch's holder, innermost first
  std::weak_ptr<DisplayObject> holder_;  // who took the current touch's Began
};

}  // namespace varnolo::engine
