#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.hpp"

namespace varnolo::engine {
namespace {

using SchedulerTest = testing::EngineFixture;

TEST_F(SchedulerTest, TimersFireInDueOrderAndRepeatTheirCount) {
  auto scope = engine().makeScope();
  std::vector<std::string> fired;
  scope->after(100, [&] { fired.push_back("100"); });
  scope->after(50, [&] { fired.push_back("50"); });
  scope->repeat(40, 3, [&] { fired.push_back("r"); });
  advance(1000);
  EXPECT_EQ(fired, (std::vector<std::string>{"r", "50", "r", "100", "r"}));
}

TEST_F(SchedulerTest, DestroyedScopeDropsItsTimersFrameListenersAndGuardedCallbacks) {
  auto scope = engine().makeScope();
  int timer = 0, frames = 0, replies = 0;
  scope->after(100, [&] { ++timer; });
  scope->onFrame([&](const FrameEvent&) { ++frames; });
  auto reply = scope->guard([&](int n) { replies += n; });
  advance(40);
  const int framesBefore = frames;
  reply(1);
  scope.reset();
  reply(10);  // a late reply of a screen that is gone
  advance(500);
  EXPECT_EQ(timer, 0);
  EXPECT_EQ(frames, framesBefore);
  EXPECT_EQ(replies, 1);
}

TEST_F(SchedulerTest, CallbackMayCancelItselfOrDestroyItsOwnScope) {
  auto scope = engine().makeScope();
  TaskId forever;
  int runs = 0;
  forever = scope->repeat(10, 0, [&] {
    if (++runs == 3) scope->cancel(forever);
  });
  advance(200);
  EXPECT_EQ(runs, 3);

  bool after = false;
  scope->after(10, [&] { scope.reset(); });  // the screen is torn down from inside its own timer
  auto other = engine().makeScope();
  other->after(20, [&] { after = true; });
  advance(100);
  EXPECT_EQ(scope, nullptr);
  EXPECT_TRUE(after);
}

TEST_F(SchedulerTest, ThrowingCallbackReachesTheErrorListenerAndTheLoopGoesOn) {
  expectErrors_ = true;
  auto scope = engine().makeScope();
  bool later = false;
  scope->after(10, [] { throw std::runtime_error("boom"); });
  scope->after(20, [&] { later = true; });
  advance(100);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "boom");
  EXPECT_TRUE(later);
}

TEST_F(SchedulerTest, FrameEventsCarryTheTimeSinceStart) {
  auto scope = engine().makeScope();
  std::vector<double> times;
  scope->onFrame([&](const FrameEvent& e) { times.push_back(e.timeMs); });
  advance(100);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[0], Engine::kFrameMs, 1e-6);
  EXPECT_NEAR(times[2], 3 * Engine::kFrameMs, 1e-6);
}

}  // namespace
}  // namespace varnolo::engine
