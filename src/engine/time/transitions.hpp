#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/time/easing.hpp"
#include "engine/time/scheduler.hpp"

namespace varnolo::engine {

class DisplayObject;

// The end values of a transition; a property left empty does not move.
struct TransitionSpec {
  std::optional<float> x, y, xScale, yScale, rotation, alpha, width, height;
  double timeMs = 500;
  double delayMs = 0;
  Easing easing = Easing::Linear;
  // Values are added to the start values instead of replacing them.
  bool delta = false;
  std::function<void()> onComplete;
};

// Runs the transitions of display properties, advanced with the frame clock.
class Transitions {
 public:
  explicit Transitions(Scheduler& scheduler) : scheduler_(&scheduler) {}

  TaskId start(std::weak_ptr<void> owner, const std::shared_ptr<DisplayObject>& target, TransitionSpec spec);
  void cancel(TaskId id);
  // Ends every transition that runs on `target`, without their completions.
  void cancelAll(const DisplayObject* target);
  void update(double nowMs);
  [[nodiscard]] bool active() const { return !running_.empty(); }
  // The transitions under way, for checks that nothing piles up over hours.
  [[nodiscard]] std::size_t runningCount() const { return running_.size(); }

 private:
  struct Running {
    TaskId id;
    std::weak_ptr<void> owner;
    std::weak_ptr<DisplayObject> target;
    TransitionSpec spec;
    double startMs;
    bool begun = false;
    std::optional<float> from[8];
  };
  void apply(Running& r, float progress);

  Scheduler* scheduler_;
  std::vector<Running> running_;
  std::uint64_t nextId_ = 1ULL << 62;  // apart from the scheduler's ids
};

}  // namespace varnolo::engine
