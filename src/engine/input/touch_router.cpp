#include "engine/input/touch_router.hpp"

#include <cmath>
#include <iterator>

namespace varnolo::engine {

void TouchRouter::touch(TouchEvent::Phase phase, Vec2 content) {
  using Phase = TouchEvent::Phase;
  if (phase == Phase::Began) {
    start_ = content;
    down_ = true;
    moved_ = false;
    holder_.reset();
    watching_.clear();
  } else if (!down_) {
    return;  // a release or move with no press before it (the press landed outside the window)
  }
  if (phase == Phase::Moved && std::hypot(content.x - start_.x, content.y - start_.y) > kTapSlop)
    moved_ = true;
  const TouchEvent event{phase, content, start_};
  // What a tap reaches is found before the release is delivered: a button that removes itself (or its alert)
  // on release still takes its tap, which then does not fall through to the page beneath.
  std::vector<std::shared_ptr<DisplayObject>> tapped;
  if (phase == Phase::Ended) tapped = stage_->hitsAt(content, true);
  if (phase == Phase::Began) {
    deliver(event);
    watchFrom(holder_.lock());
    intercepted(event);
  } else if (!intercepted(event)) {
    deliver(event);
  }
  if (phase == Phase::Ended || phase == Phase::Cancelled) {
    down_ = false;
    watching_.clear();
    if (phase == Phase::Ended && !moved_) {
      for (const auto& object : tapped) {
        if (!object->onStage() || object->dispatchTap({content, 1})) break;
      }
    }
  }
}

void TouchRouter::deliver(const TouchEvent& event) {
  if (auto focused = stage_->focus()) {
    if (focused->dispatchTouch(event) && event.phase == TouchEvent::Phase::Began) holder_ = focused;
    return;
  }
  // The list holds its objects, so one removed by a listener is freed after the dispatch.
  for (const auto& object : stage_->hitsAt(event.position, false)) {
    if (object->dispatchTouch(event)) {
      if (event.phase == TouchEvent::Phase::Began) holder_ = stage_->focus() ? stage_->focus() : object;
      break;
    }
  }
}

void TouchRouter::watchFrom(const std::shared_ptr<DisplayObject>& holder) {
  std::erase_if(interceptors_, [](const Watcher& w) { return w.owner.expired(); });
  for (const DisplayObject* o = holder.get(); o != nullptr; o = o->parent()) {
    for (const auto& w : interceptors_) {
      if (w.owner.lock().get() == o) watching_.push_back(w);
    }
  }
}

bool TouchRouter::intercepted(const TouchEvent& event) {
  const auto watchers = watching_;  // a listener may end the touch or add interceptors
  for (auto it = watchers.begin(); it != watchers.end(); ++it) {
    const Watcher& w = *it;
    const auto owner = w.owner.lock();
    if (!owner || !owner->onStage()) continue;
    const bool takes = w.listener(event);
    const bool ending =
        event.phase == TouchEvent::Phase::Ended || event.phase == TouchEvent::Phase::Cancelled;
    if (!takes || ending) continue;
    auto victim = stage_->focus();
    if (!victim) victim = holder_.lock();
    // The owner now holds the touch: its own later interceptors go on watching it, while those of the objects
    // around it (scroll views that would take it in turn) see no more of it.
    watching_.clear();
    for (auto next = std::next(it); next != watchers.end() && next->owner.lock() == owner; ++next) {
      watching_.push_back(*next);
    }
    moved_ = true;
    holder_ = owner;
    // The focus moves first, so that the holder's cancellation finds it gone and leaves it alone.
    stage_->setFocus(owner);
    if (victim && victim != owner) {
      victim->dispatchTouch({TouchEvent::Phase::Cancelled, event.position, start_});
    }
    return true;
  }
  return false;
}

// The listeners of ended owners go whenever one is added, not only when the pointer comes: a weak reference
// holds its object's storage, and a round builds scroll views by the hundred with no wheel turned.
void TouchRouter::addInterceptor(const std::shared_ptr<DisplayObject>& owner, Interceptor listener) {
  std::erase_if(interceptors_, [](const Watcher& w) { return w.owner.expired(); });
  interceptors_.push_back({owner, std::move(listener)});
}

void TouchRouter::addWheelListener(const std::shared_ptr<DisplayObject>& owner, WheelListener listener) {
  std::erase_if(wheels_, [](const Wheel& w) { return w.owner.expired(); });
  wheels_.push_back({owner, std::move(listener)});
}

void TouchRouter::wheel(Vec2 content, float dy) {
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
