#include "engine/input/touch_router.hpp"

#include <cmath>

namespace varnolo::engine {

void TouchRouter::touch(TouchEvent::Phase phase, Vec2 content) {
  using Phase = TouchEvent::Phase;
  if (phase == Phase::Began) {
    start_ = content;
    down_ = true;
    moved_ = false;
  } else if (!down_) {
    return;  // a release or move with no press before it (the press landed outside the window)
  }
  if (phase == Phase::Moved && std::hypot(content.x - start_.x, content.y - start_.y) > kTapSlop) moved_ = true;
  const TouchEvent event{phase, content, start_};
  if (auto focused = stage_->focus()) {
    focused->dispatchTouch(event);
  } else {
    // The list holds its objects, so one removed by a listener is freed after the dispatch.
    for (const auto& object : stage_->hitsAt(content, false)) {
      if (object->dispatchTouch(event)) break;
    }
  }
  if (phase == Phase::Ended || phase == Phase::Cancelled) {
    down_ = false;
    if (phase == Phase::Ended && !moved_) {
      for (const auto& object : stage_->hitsAt(content, true)) {
        if (object->dispatchTap({content, 1})) break;
      }
    }
  }
}

void TouchRouter::addWheelListener(const std::shared_ptr<DisplayObject>& owner, WheelListener listener) {
  wheels_.push_back({owner, std::move(listener)});
}

void TouchRouter::wheel(Vec2 content, float dy) {
  std::erase_if(wheels_, [](const Wheel& w) { return w.owner.expired(); });
  // Front-most first: the nested view under the pointer scrolls before the one around it.
  std::vector<std::pair<std::shared_ptr<DisplayObject>, WheelListener>> under;
  for (const auto& w : wheels_) {
    auto owner = w.owner.lock();
    if (owner && owner->onStage() && owner->hits(content)) under.emplace_back(owner, w.listener);
  }
  for (auto it = under.rbegin(); it != under.rend(); ++it) {
    if (it->second(content, dy)) return;
  }
}

}  // namespace varnolo::engine
