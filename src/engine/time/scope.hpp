#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/time/scheduler.hpp"

namespace varnolo::engine {

class Transitions;
class DisplayObject;
struct TransitionSpec;

// Whatever schedules work owns a Scope. Timers, frame listeners, transitions and the callbacks of replies and
// downloads are started through it, and all of them are dropped when the scope is destroyed or reset: a late
// callback of a screen that is gone never runs.
class Scope {
 public:
  Scope(Scheduler& scheduler, Transitions& transitions)
      : scheduler_(&scheduler), transitions_(&transitions), token_(std::make_shared<int>(0)) {}
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  ~Scope() = default;

  // One-shot timer.
  TaskId after(double ms, std::function<void()> callback) { return repeat(ms, 1, std::move(callback)); }
  // Runs `count` times (0: for ever) every `ms`.
  TaskId repeat(double ms, int count, std::function<void()> callback) {
    return scheduler_->addTimer(token_, ms, count, std::move(callback));
  }
  TaskId onFrame(std::function<void(const FrameEvent&)> callback) {
    return scheduler_->addFrameListener(token_, std::move(callback));
  }
  void cancel(TaskId& id) {
    if (id) scheduler_->cancel(id);
    id = {};
  }
  [[nodiscard]] bool pending(TaskId id) const { return id && scheduler_->pending(id); }

  // Starts a transition of `target`; it also ends when the target is removed. Defined with Transitions.
  TaskId transition(const std::shared_ptr<DisplayObject>& target, TransitionSpec spec);

  // Wraps a callback so that it runs only while this scope lives: for replies, downloads and other
  // services that call back later.
  template <class F>
  auto guard(F callback) const {
    return [weak = std::weak_ptr<void>(token_), callback = std::move(callback)](auto&&... args) mutable {
      if (!weak.expired()) callback(std::forward<decltype(args)>(args)...);
    };
  }

  // Drops everything started so far; the scope stays usable.
  void reset() { token_ = std::make_shared<int>(0); }
  [[nodiscard]] std::weak_ptr<void> token() const { return token_; }
  [[nodiscard]] Scheduler& scheduler() const { return *scheduler_; }
  [[nodiscard]] double nowMs() const { return scheduler_->nowMs(); }

 private:
  Scheduler* scheduler_;
  Transitions* transitions_;
  std::shared_ptr<void> token_;
};

}  // namespace varnolo::engine
