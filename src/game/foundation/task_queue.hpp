#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "game/foundation/class_log.hpp"

namespace varnolo::game {

// A serial queue of tasks that must not overlap: each starts only when the one before it has called its done
// function. A task queued on an idle queue starts inside `execute`; a task that calls done at once lets the
// next start inside that call.
class TaskQueue {
 public:
  // Called once, now or later, when the task's work is over. A done of a run that already ended, or of a task
  // that `clear` removed, ends nothing else; a done that outlives the queue does nothing.
  using Done = std::function<void()>;
  using Task = std::function<void(Done done)>;

  static constexpr const char* kClassName = "Manager";
  // The channel of the queue's own diagnostics.
  static constexpr int kLogChannel = 3;

  explicit TaskQueue(Logger& logger);
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;
  ~TaskQueue() = default;

  void execute(Task task);
  // Drops the waiting tasks. A running task keeps running; those queued after it wait for its done.
  void clear();
  // Drops the waiting tasks and ends the running task's run, so that a task queued next starts at once: for
  // the error recovery, since a task that threw may never call its done. That done, should it come, ends
  // nothing.
  void reset();

  [[nodiscard]] bool running() const { return state_->running.has_value(); }
  [[nodiscard]] std::size_t waiting() const { return state_->waiting.size(); }
  [[nodiscard]] const ClassLog& classLog() const { return state_->log; }

 private:
  struct Entry {
    std::uint64_t run;
    Task task;
  };
  // Shared with the done functions, which hold it weakly.
  struct State {
    explicit State(Logger& logger) : log(kClassName, logger) {}
    ClassLog log;
    std::deque<Entry> waiting;
    std::optional<std::uint64_t> running;
    std::uint64_t nextRun = 1;
  };

  static void startNext(const std::shared_ptr<State>& state);
  static void finish(const std::weak_ptr<State>& weak, std::uint64_t run);

  std::shared_ptr<State> state_;
};

}  // namespace varnolo::game
