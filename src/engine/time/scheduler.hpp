#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace varnolo::engine {

class Scope;

struct FrameEvent {
  double timeMs = 0;     // since the engine started
  double elapsedMs = 0;  // since the previous frame event
};

// The id of one scheduled timer or frame listener; cancelling an id that is gone does nothing.
struct TaskId {
  std::uint64_t value = 0;
  [[nodiscard]] explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(TaskId, TaskId) = default;
};

// Timers and frame listeners. Everything is started through a Scope (below) and dies with it: an entry whose
// scope is gone is skipped and dropped. A callback is moved out of its slot before it runs, so it may cancel
// itself, destroy its scope or schedule more.
class Scheduler {
 public:
  using ErrorSink = std::function<void(std::exception_ptr)>;

  explicit Scheduler(ErrorSink onError) : onError_(std::move(onError)) {}

  // Runs the timers due at `nowMs`, in order of their due time and then of their start.
  void runTimers(double nowMs);
  void runFrame(const FrameEvent& event);
  [[nodiscard]] double nowMs() const { return now_; }
  // When the next timer is due; infinity when none.
  [[nodiscard]] double nextDueMs() const;
  [[nodiscard]] bool hasFrameListeners() const;
  // The timers and frame listeners whose scope still lives: for checks that nothing piles up over hours.
  [[nodiscard]] std::size_t liveTasks() const {
    const auto live = [](const auto& entry) { return !entry.owner.expired(); };
    return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), live) +
                                    std::count_if(frames_.begin(), frames_.end(), live));
  }
  void report(std::exception_ptr error) { onError_(std::move(error)); }

 private:
  friend class Scope;
  struct Timer {
    TaskId id;
    std::weak_ptr<void> owner;
    double dueMs;
    double intervalMs;
    int remaining;  // 0: repeats for ever
    std::function<void()> callback;
  };
  struct FrameListener {
    TaskId id;
    std::weak_ptr<void> owner;
    std::function<void(const FrameEvent&)> callback;
  };

  TaskId addTimer(std::weak_ptr<void> owner, double delayMs, int count, std::function<void()> callback);
  TaskId addFrameListener(std::weak_ptr<void> owner, std::function<void(const FrameEvent&)> callback);
  void cancel(TaskId id);
  [[nodiscard]] bool pending(TaskId id) const;

  ErrorSink onError_;
  std::vector<Timer> timers_;
  std::vector<FrameListener> frames_;
  std::uint64_t nextId_ = 1;
  double now_ = 0;
};

}  // namespace varnolo::engine
