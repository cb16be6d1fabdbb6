/*
 * Sends app events through a captured listener and checks that the suspend and resume hooks each
 * run once and are then spent. The fixture keeps the listener that the handler registers when it
 * is built, so a test can send events as the engine would, even after the handler is destroyed.
 */
#include "game/foundation/system_events.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace varnolo::game {
namespace {

// Plays the engine's list of app listeners.
struct SystemEventsFixture : ::testing::Test {
  // Must stand before the handler, whose constructor already adds to this list.
  std::vector<SystemEvents::AppListener> listeners;
  std::unique_ptr<SystemEvents> events = std::make_unique<SystemEvents>(
      [this](SystemEvents::AppListener l) { listeners.push_back(std::move(l)); });

  void send(platform::AppEvent event) {
    for (const auto& listener : listeners) listener(event);
  }
};

TEST_F(SystemEventsFixture, RegistersOneListenerAndRunsEachHookOnce) {
  ASSERT_EQ(listeners.size(), 1U);
  int pauses = 0;
  int resumes = 0;
  send(platform::AppEvent::Suspend);  // nothing set: nothing happens

  events->setPause([&] { ++pauses; });
  events->setResume([&] { ++resumes; });
  // Quit belongs to neither hook and must spend neither: the resume after it still finds its hook.
  send(platform::AppEvent::Quit);
  send(platform::AppEvent::Resume);
  EXPECT_EQ(resumes, 1);
  EXPECT_EQ(pauses, 0) << "a resume leaves the suspend hook alone";
  send(platform::AppEvent::Suspend);
  send(platform::AppEvent::Suspend);
  send(platform::AppEvent::Resume);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(resumes, 1);
  EXPECT_FALSE(events->hasPause());
}

TEST_F(SystemEventsFixture, ALaterHookReplacesAnEarlierOne) {
  std::vector<int> ran;
  events->setPause([&] { ran.push_back(1); });
  events->setPause([&] { ran.push_back(2); });
  send(platform::AppEvent::Suspend);
  EXPECT_EQ(ran, std::vector<int>{2});
}

TEST_F(SystemEventsFixture, AHookThatInstallsItsOwnKindLosesIt) {
  int inner = 0;
  // The inner hook is installed while the outer one runs and is cleared along with it, so the
  // second resume runs nothing.
  events->setResume([&] { events->setResume([&] { ++inner; }); });
  events->handle(platform::AppEvent::Resume);
  EXPECT_FALSE(events->hasResume());
  send(platform::AppEvent::Resume);
  EXPECT_EQ(inner, 0);

  // Installing the other kind survives.
  events->setResume([&] { events->setPause([&] { ++inner; }); });
  send(platform::AppEvent::Resume);
  send(platform::AppEvent::Suspend);
  EXPECT_EQ(inner, 1);
}

TEST_F(SystemEventsFixture, AHookThatThrowsIsStillSpent) {
  events->setPause([] { throw std::runtime_error("hook"); });
  // The exception reaches the sender, yet the hook is gone afterwards and cannot run again.
  EXPECT_THROW(send(platform::AppEvent::Suspend), std::runtime_error);
  EXPECT_FALSE(events->hasPause());
}

TEST_F(SystemEventsFixture, EventsAfterTheHandlerIsGoneDoNothing) {
  int pauses = 0;
  events->setPause([&] { ++pauses; });
  // The fixture still holds the listener, which has to notice that its handler no longer exists.
  events.reset();
  send(platform::AppEvent::Suspend);
  EXPECT_EQ(pauses, 0);
}

}  // namespace
}  // namespace varnolo::game
