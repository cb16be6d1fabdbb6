#include "protocol/reconnection_pacer.hpp"

#include <gtest/gtest.h>

#include "protocol/client_fixture.hpp"

namespace varnolo::protocol {
namespace {

class Pacer : public testing::ClientFixture {
 protected:
  // When the run handed to `call` now starts, counted from now; nothing when it was not scheduled.
  std::optional<double> waitOfACall(ReconnectionPacer& pacer, double horizonMs = 100000) {
    const double asked = scheduler.nowMs();
    std::optional<double> ranAt;
    pacer.call([&] { ranAt = scheduler.nowMs(); });
    // Millisecond steps, so that time stops where the run started.
    for (double t = 0; t < horizonMs && !ranAt; ++t) advance(1);
    if (!ranAt) return std::nullopt;
    return *ranAt - asked;
  }
};

TEST_F(Pacer, DelayDependsOnTheTimeSinceThePreviousRun) {
  struct Case {
    double sinceRunMs;
    double waitMs;
  };
  const Case cases[] = {{1000, 20000}, {4000, 5000}, {10000, 2000}, {19999, 2000}, {25000, 2000}};
  for (const auto& c : cases) {
    ReconnectionPacer pacer(scheduler, transitions);
    EXPECT_EQ(waitOfACall(pacer), ReconnectionPacer::kBaseDelayMs);
    advance(c.sinceRunMs);
    EXPECT_EQ(waitOfACall(pacer), c.waitMs) << c.sinceRunMs;
  }
}

TEST_F(Pacer, CallsWhileScheduledAreDroppedAndEarlyOnesDeferred) {
  ReconnectionPacer pacer(scheduler, transitions);
  int runs = 0;
  pacer.call([&] { ++runs; });
  pacer.call([&] { runs += 100; });  // dropped: a run is scheduled
  advance(2000);
  EXPECT_EQ(runs, 1);

  // 300 ms after the run, with nothing deferred: deferred, and nothing is scheduled for it.
  advance(300);
  int deferred = 0;
  pacer.call([&] { ++deferred; });
  EXPECT_FALSE(pacer.scheduled());
  advance(100000);
  EXPECT_EQ(deferred, 0);
}

TEST_F(Pacer, ADeferredRunFollowsTheRunOfALaterCall) {
  ReconnectionPacer pacer(scheduler, transitions);
  std::vector<std::pair<char, double>> runs;
  const auto record = [&](char name) {
    return [&runs, name, this] { runs.emplace_back(name, scheduler.nowMs()); };
  };
  pacer.call(record('a'));
  advance(2000);  // a runs at 2 s
  advance(200);
  pacer.call(record('b'));  // deferred
  advance(300);
  pacer.call(record('c'));  // 500 ms after a, with b deferred: waits 40 s
  advance(40000);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1], std::make_pair('c', 42500.0));
  // Then, after the same delay, b goes through the pacing again (40 s after c: the base delay).
  advance(40000 + 2000);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[2], std::make_pair('b', 42500.0 + 40000 + 2000));
}

}  // namespace
}  // namespace varnolo::protocol
