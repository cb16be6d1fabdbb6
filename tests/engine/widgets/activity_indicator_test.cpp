#include <gtest/gtest.h>

#include "engine/widgets/activity_indicator.hpp"
#include "support/engine_fixture.hpp"

namespace varnolo::engine {
namespace {

class ActivityIndicatorTest : public testing::EngineFixture {
 protected:
  static constexpr double kDotMs = ActivityIndicator::kTurnMs / ActivityIndicator::kDots;
};

TEST_F(ActivityIndicatorTest, TurnsWhileShownAndRestsWhileHidden) {
  auto spinner = stage().insert(ActivityIndicator::make(engine()));
  const int first = spinner->leadingDot();
  advance(kDotMs * 3 + Engine::kFrameMs);  // frames fall every third of a dot
  const int turned = spinner->leadingDot();
  EXPECT_EQ(turned, (first + 3) % ActivityIndicator::kDots);
  spinner->hide();
  advance(kDotMs * 4);
  EXPECT_EQ(spinner->leadingDot(), turned);
  EXPECT_FALSE(engine().scheduler().hasFrameListeners());
  spinner->show();
  advance(ActivityIndicator::kTurnMs);
  EXPECT_TRUE(engine().scheduler().hasFrameListeners());
}

TEST_F(ActivityIndicatorTest, TheLeaderIsBrightestAndItsTailFades) {
  auto spinner = stage().insert(ActivityIndicator::make(engine()));
  advance(kDotMs * 5 + Engine::kFrameMs);
  const auto& dots = spinner->children();
  const auto lead = static_cast<std::size_t>(spinner->leadingDot());
  const auto behind = [&](std::size_t n) { return dots[(lead + dots.size() - n) % dots.size()]->alpha(); };
  EXPECT_FLOAT_EQ(behind(0), 1.f);
  EXPECT_GT(behind(1), behind(2));
  EXPECT_GT(behind(2), behind(6));
  EXPECT_EQ(behind(10), behind(11));  // past the tail all are equally faint
}

TEST_F(ActivityIndicatorTest, RemovingItEndsItsWork) {
  auto spinner = stage().insert(ActivityIndicator::make(engine()));
  advance(100);
  spinner->removeFromParent();
  EXPECT_FALSE(spinner.alive());
  EXPECT_FALSE(engine().scheduler().hasFrameListeners());
  advance(1000);
}

}  // namespace
}  // namespace varnolo::engine
