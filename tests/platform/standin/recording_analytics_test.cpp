#include "platform/standin/recording_analytics.hpp"

#include <gtest/gtest.h>

#include <string>

namespace varnolo::platform {
namespace {

// A game left running logs events for ever: the stand-in keeps the newest, never all of them.
TEST(RecordingAnalyticsTest, KeepsTheNewestEventsOnly) {
  RecordingAnalytics analytics("firebase");
  const std::size_t logged = RecordingAnalytics::kKeptEvents * 5 + 3;
  for (std::size_t i = 0; i < logged; ++i) analytics.logEvent("event" + std::to_string(i), {{"n", "1"}});
  const auto& events = analytics.events();
  EXPECT_EQ(events.size(), RecordingAnalytics::kKeptEvents);
  EXPECT_EQ(events.back().name, "event" + std::to_string(logged - 1));
  // What is kept is the unbroken run of the newest.
  const std::size_t first = logged - events.size();
  for (std::size_t i = 0; i < events.size(); ++i)
    EXPECT_EQ(events[i].name, "event" + std::to_string(first + i));
}

}  // namespace
}  // namespace varnolo::platform
