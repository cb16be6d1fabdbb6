/*
 * Runs tasks one at a time by run number: execute() appends, startNext() starts the front task if
 * none runs, and finish() frees the slot and starts the next.
 */
#include "game/foundation/task_queue.hpp"

#include <utility>

namespace varnolo::game {

TaskQueue::TaskQueue(Logger& logger) : state_(std::make_shared<State>(logger)) {}

void TaskQueue::execute(Task task) {
  state_->waiting.push_back({state_->nextRun++, std::move(task)});
  startNext(state_);
}

void TaskQueue::clear() {
  state_->waiting.clear();
}

void TaskQueue::reset() {
  state_->waiting.clear();
  state_->running.reset();
}

void TaskQueue::startNext(const std::shared_ptr<State>& state) {
  if (state->running || state->waiting.empty()) return;
  Entry entry = std::move(state->waiting.front());
  state->waiting.pop_front();
  // Set before the task is called, since a task may call done inside that call and finish() must
  // find its run.
  state->running = entry.run;
  if (!entry.task) {
    finish(state, entry.run);
    return;
  }
  entry.task([weak = std::weak_ptr<State>(state), run = entry.run] { finish(weak, run); });
}

void TaskQueue::finish(const std::weak_ptr<State>& weak, std::uint64_t run) {
  const std::shared_ptr<State> state = weak.lock();
  if (!state) return;
  // After reset() during run 1, a late done compares 1 with run 2 and is ignored.
  if (state->running != run) {
    state->log.log(kLogChannel, {"ignored a done of a task that had already ended"});
    return;
  }
  state->running.reset();
  startNext(state);
}

}  // namespace varnolo::game
