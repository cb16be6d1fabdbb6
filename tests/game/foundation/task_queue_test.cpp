/*
 * Checks a queue that runs one task at a time, each task ending through the done callback it is
 * handed. Execute starts a task at once when nothing runs and otherwise makes it wait; done starts
 * the next waiting task from inside its own call. A done belongs to one run, so calling it again,
 * or after a reset, must not end a different task. The fixture's helpers build tasks that end at
 * once or leave their done to the test, and both record their start in one list.
 */
#include "game/foundation/task_queue.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace varnolo::game {
namespace {

struct QueueFixture : ::testing::Test {
  std::vector<std::string> printed;
  // The member order matters: the logger is built before the queue that takes it and is destroyed
  // after it.
  Logger logger{[this](std::string_view line) { printed.emplace_back(line); }};
  TaskQueue queue{logger};
  std::vector<std::string> order;

  // A task that records its start and ends at once.
  TaskQueue::Task immediate(std::string name) {
    // The name is copied into the task, because a waiting task starts after the call that made it
    // has returned.
    return [this, name](const TaskQueue::Done& done) {
      order.push_back(name);
      done();
    };
  }
  // A task that records its start and keeps its done in `slot` for the test to call.
  TaskQueue::Task held(std::string name, TaskQueue::Done& slot) {
    // The slot is held by reference, so the test's variable must still exist when the task starts,
    // which may be well after execute.
    return [this, name, &slot](TaskQueue::Done done) {
      order.push_back(name);
      slot = std::move(done);
    };
  }
};

TEST_F(QueueFixture, ImmediateTasksRunInOrderInsideTheFirstExecute) {
  queue.execute([this](const TaskQueue::Done& done) {
    order.push_back("a");
    queue.execute(immediate("c"));  // queued while a runs: waits for a
    done();
    order.push_back("a returns");
  });
  // Both a and c have ended by now, so b finds the queue idle and starts inside this call.
  queue.execute(immediate("b"));
  // c was queued during a, before b: it starts inside a's done.
  EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "a returns", "b"}));
  EXPECT_FALSE(queue.running());
  EXPECT_EQ(queue.waiting(), 0U);
}

TEST_F(QueueFixture, ThreeImmediateTasksCompleteBeforeTheirExecutesReturn) {
  queue.execute(immediate("1"));
  EXPECT_EQ(order, std::vector<std::string>{"1"});
  queue.execute(immediate("2"));
  queue.execute(immediate("3"));
  EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(QueueFixture, AHeldTaskHoldsBackTheRestUntilItsDone) {
  TaskQueue::Done first;
  queue.execute(held("first", first));
  queue.execute(immediate("second"));
  queue.execute(immediate("third"));
  EXPECT_EQ(order, std::vector<std::string>{"first"});
  EXPECT_TRUE(queue.running());
  // The running task does not count as waiting: three were queued, two wait.
  EXPECT_EQ(queue.waiting(), 2U);

  // One call empties the queue: second ends at once, and its own done starts third before this
  // call returns.
  first();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_FALSE(queue.running());
}

TEST_F(QueueFixture, ASecondDoneEndsNothingElse) {
  TaskQueue::Done first;
  TaskQueue::Done second;
  queue.execute(held("first", first));
  queue.execute(held("second", second));
  queue.execute(immediate("third"));
  // The copy stands for the same run as the original, so once either is called the other is stale.
  const TaskQueue::Done stale = first;

  first();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  stale();  // the first run again: second is still running, third still waits
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(queue.running());
  EXPECT_EQ(queue.waiting(), 1U);
  EXPECT_EQ(printed, std::vector<std::string>{}) << "the queue's logger has no channel yet";

  second();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(QueueFixture, DoneAfterClearStartsOnlyWhatWasQueuedLater) {
  // Making the channels gives the logger its output, so the ignored done further down is printed
  // here, unlike in the test above.
  static_cast<void>(logger.channels(LoggerOptions{}));
  TaskQueue::Done first;
  TaskQueue::Done later;
  queue.execute(held("first", first));
  queue.execute(immediate("dropped"));
  queue.clear();
  EXPECT_TRUE(queue.running()) << "clear does not stop the running task";
  // The waiting list was just emptied, but this task must still wait, since "first" has not ended.
  queue.execute(held("later", later));
  queue.execute(immediate("last"));
  EXPECT_EQ(order, std::vector<std::string>{"first"});

  first();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "later"}));
  first();  // once only: "later" keeps running, "last" waits
  EXPECT_EQ(order, (std::vector<std::string>{"first", "later"}));
  EXPECT_EQ(queue.waiting(), 1U);
  EXPECT_EQ(printed,
            std::vector<std::string>{" From Manager :  ignored a done of a task that had already ended"});

  later();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "later", "last"}));
}

TEST_F(QueueFixture, ResetEndsTheRunningTaskSoTheNextStartsAndItsLateDoneEndsNothing) {
  TaskQueue::Done stuck;
  TaskQueue::Done next;
  queue.execute(held("stuck", stuck));
  queue.execute(immediate("dropped"));
  // Reset goes further than clear: it drops the waiting task and also gives up the running one,
  // whose done the test still holds.
  queue.reset();
  EXPECT_FALSE(queue.running());
  EXPECT_EQ(queue.waiting(), 0U);

  queue.execute(held("next", next));
  queue.execute(immediate("last"));
  stuck();  // the ended run: "next" keeps running
  EXPECT_EQ(order, (std::vector<std::string>{"stuck", "next"}));
  next();
  EXPECT_EQ(order, (std::vector<std::string>{"stuck", "next", "last"}));
}

TEST_F(QueueFixture, ADoneThatOutlivesTheQueueDoesNothing) {
  TaskQueue::Done done;
  {
    TaskQueue shortLived(logger);
    // The task never ends within the scope, so the queue is destroyed in the middle of a run.
    shortLived.execute(held("gone", done));
  }
  done();
  EXPECT_EQ(order, std::vector<std::string>{"gone"});
}

TEST_F(QueueFixture, AnEmptyTaskCountsAsDone) {
  // An empty task has no code that could call done, so the queue must end it itself or "after"
  // would wait for ever.
  queue.execute(TaskQueue::Task{});
  queue.execute(immediate("after"));
  EXPECT_EQ(order, std::vector<std::string>{"after"});
}

}  // namespace
}  // namespace varnolo::game
