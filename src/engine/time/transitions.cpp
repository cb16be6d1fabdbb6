/*
 * Moves display properties from a start value to an end value over time. A transition is queued
 * with the scheduler's current time; each update turns the time since then into progress, eases it
 * and writes the result to the object. Scope and object are held weakly: if either is gone when
 * update reaches the entry, it is dropped without its completion. The times given to update must
 * be on the scheduler's clock.
 */
#include "engine/time/transitions.hpp"

#include <algorithm>

#include "engine/display/display_object.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/time/scope.hpp"

namespace varnolo::engine {
namespace {

// The values also index Running::from, so they must stay within 0 to 7, the range the loops in
// apply cover.
enum Property { kX, kY, kXScale, kYScale, kRotation, kAlpha, kWidth, kHeight };

std::optional<float> target(const TransitionSpec& s, int p) {
  switch (p) {
    case kX:
      return s.x;
    case kY:
      return s.y;
    case kXScale:
      return s.xScale;
    case kYScale:
      return s.yScale;
    case kRotation:
      return s.rotation;
    case kAlpha:
      return s.alpha;
    case kWidth:
      return s.width;
    case kHeight:
      return s.height;
    default:
      return std::nullopt;
  }
}

float read(const DisplayObject& o, int p) {
  switch (p) {
    case kX:
      return o.x();
    case kY:
      return o.y();
    case kXScale:
      return o.xScale();
    case kYScale:
      return o.yScale();
    case kRotation:
      return o.rotation();
    case kAlpha:
      return o.alpha();
    case kWidth:
      return o.width();
    default:
      return o.height();
  }
}

void write(DisplayObject& o, int p, float v) {
  switch (p) {
    case kX:
      o.setX(v);
      break;
    case kY:
      o.setY(v);
      break;
    case kXScale:
      o.setXScale(v);
      break;
    case kYScale:
      o.setYScale(v);
      break;
    case kRotation:
      o.setRotation(v);
      break;
    case kAlpha:
      // OutBack and OutElastic pass the end value on their way, so a fade to 1 would exceed 1
      // without the clamp.
      o.setAlpha(std::clamp(v, 0.f, 1.f));
      break;
    default: {
      // Changes one dimension and keeps the other. Only images and rectangles take the new size;
      // other objects stay as they are.
      Size s = o.size();
      (p == kWidth ? s.width : s.height) = v;
      if (auto* image = dynamic_cast<Image*>(&o)) image->setSize(s);
      if (auto* rect = dynamic_cast<RectShape*>(&o)) rect->setSize(s);
    }
  }
}

}  // namespace

TaskId Scope::transition(const std::shared_ptr<DisplayObject>& target, TransitionSpec spec) {
  return transitions_->start(token_, target, std::move(spec));
}

TaskId Transitions::start(std::weak_ptr<void> owner, const std::shared_ptr<DisplayObject>& object,
                          TransitionSpec spec) {
  if (!object) return {};
  const TaskId id{nextId_++};
  running_.push_back({id, std::move(owner), object, std::move(spec), scheduler_->nowMs()});
  return id;
}

void Transitions::cancel(TaskId id) {
  std::erase_if(running_, [id](const Running& r) { return r.id == id; });
}

void Transitions::cancelAll(const DisplayObject* object) {
  std::erase_if(running_, [object](const Running& r) { return r.target.lock().get() == object; });
}

void Transitions::apply(Running& r, float progress) {
  auto object = r.target.lock();
  if (!object) return;
  if (!r.begun) {
    // Start values are read at the first update after the delay, not when the transition is
    // queued, so moves made in the meantime count.
    for (int p = 0; p < 8; ++p) {
      if (target(r.spec, p)) r.from[p] = read(*object, p);
    }
    r.begun = true;
  }
  const float eased = ease(r.spec.easing, progress);
  for (int p = 0; p < 8; ++p) {
    const auto to = target(r.spec, p);
    if (!to || !r.from[p]) continue;
    // With delta, a start of 10 and a value of 5 end at 15; without it, at 5.
    const float end = r.spec.delta ? *r.from[p] + *to : *to;
    write(*object, p, *r.from[p] + (end - *r.from[p]) * eased);
  }
}

void Transitions::update(double nowMs) {
  // Completions wait until the loop and the erase are done, since one that starts or cancels a
  // transition changes running_.
  std::vector<std::function<void()>> completions;
  for (auto& r : running_) {
    if (r.owner.expired() || r.target.expired()) continue;
    // With a delay of 100 and a duration of 500, an update 350 ms after the start gives 250 / 500,
    // a progress of 0.5.
    const double elapsed = nowMs - r.startMs - r.spec.delayMs;
    if (elapsed < 0) continue;
    const float progress =
        r.spec.timeMs <= 0 ? 1.f : static_cast<float>(std::min(1.0, elapsed / r.spec.timeMs));
    try {
      apply(r, progress);
    } catch (...) {
      scheduler_->report(std::current_exception());
    }
    if (progress >= 1) {
      if (r.spec.onComplete) completions.push_back(std::move(r.spec.onComplete));
      r.owner.reset();  // finished: dropped below
    }
  }
  std::erase_if(running_, [](const Running& r) { return r.owner.expired() || r.target.expired(); });
  for (auto& done : completions) {
    try {
      done();
    } catch (...) {
      scheduler_->report(std::current_exception());
    }
  }
}

}  // namespace varnolo::engine
