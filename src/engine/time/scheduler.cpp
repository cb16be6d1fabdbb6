/*
 * Keeps timers and frame listeners in two vectors and runs them when the caller passes in the
 * time; nothing here reads a clock. An entry whose weak owner token has expired is not run and is
 * erased during dispatch. Callbacks may change these same vectors, so neither dispatcher holds an
 * iterator or reference across a call.
 */
#include "engine/time/scheduler.hpp"

#include <algorithm>
#include <limits>

namespace varnolo::engine {

TaskId Scheduler::addTimer(std::weak_ptr<void> owner, double delayMs, int count,
                           std::function<void()> callback) {
  const TaskId id{nextId_++};
  // The delay counts from the time last reached by runTimers, not from a clock read here.
  timers_.push_back({id, std::move(owner), now_ + std::max(0.0, delayMs), std::max(0.0, delayMs), count,
                     std::move(callback)});
  return id;
}

TaskId Scheduler::addFrameListener(std::weak_ptr<void> owner,
                                   std::function<void(const FrameEvent&)> callback) {
  const TaskId id{nextId_++};
  frames_.push_back({id, std::move(owner), std::move(callback)});
  return id;
}

void Scheduler::cancel(TaskId id) {
  std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
  // Listeners are only emptied here, because erasing one would shift the indices that runFrame is
  // walking.
  for (auto& f : frames_) {
    if (f.id == id) f.callback = nullptr;  // dropped after the running dispatch
  }
}

bool Scheduler::pending(TaskId id) const {
  return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; }) ||
         std::any_of(frames_.begin(), frames_.end(),
                     [id](const FrameListener& f) { return f.id == id && f.callback; });
}

double Scheduler::nextDueMs() const {
  double due = std::numeric_limits<double>::infinity();
  for (const auto& t : timers_) {
    if (!t.owner.expired()) due = std::min(due, t.dueMs);
  }
  return due;
}

bool Scheduler::hasFrameListeners() const {
  return std::any_of(frames_.begin(), frames_.end(),
                     [](const FrameListener& f) { return f.callback && !f.owner.expired(); });
}

void Scheduler::runTimers(double nowMs) {
  now_ = std::max(now_, nowMs);
  for (;;) {
    std::erase_if(timers_, [](const Timer& t) { return t.owner.expired(); });
    auto due = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      // The strict comparison lets the timer started first win when due times are equal.
      if (it->dueMs <= now_ && (due == timers_.end() || it->dueMs < due->dueMs)) due = it;
    }
    if (due == timers_.end()) return;
    std::function<void()> callback;
    if (due->remaining == 1) {
      callback = std::move(due->callback);
      timers_.erase(due);
    } else {
      // A repeating timer keeps its slot; it runs a copy so that cancelling it from inside is safe.
      callback = due->callback;
      if (due->remaining > 1) --due->remaining;
      // Advances from the due time, not from now, so missed runs are caught up: due at 100 with an
      // interval of 100, a call at 350 runs it three times and leaves 400. The 1 ms minimum lets
      // the loop end when the interval is zero.
      due->dueMs += std::max(due->intervalMs, 1.0);
    }
    try {
      callback();
    } catch (...) {
      onError_(std::current_exception());
    }
  }
}

void Scheduler::runFrame(const FrameEvent& event) {
  // Listeners added during this dispatch first run on the next frame.
  const std::size_t count = frames_.size();
  for (std::size_t i = 0; i < count && i < frames_.size(); ++i) {
    if (!frames_[i].callback || frames_[i].owner.expired()) continue;
    // Copied, because a listener added by the callback may reallocate the vector.
    auto callback = frames_[i].callback;
    try {
      callback(event);
    } catch (...) {
      onError_(std::current_exception());
    }
  }
  std::erase_if(frames_, [](const FrameListener& f) { return !f.callback || f.owner.expired(); });
}

}  // namespace varnolo::engine
