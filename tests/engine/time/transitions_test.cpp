#include <gtest/gtest.h>

#include "engine/display/shapes.hpp"
#include "support/engine_fixture.hpp"

namespace varnolo::engine {
namespace {

using TransitionsTest = testing::EngineFixture;

TEST_F(TransitionsTest, MovesToTheTargetAndCompletesOnce) {
  auto scope = engine().makeScope();
  auto box = stage().add<RectShape>(Size{10, 10});
  int completed = 0;
  TransitionSpec spec;
  spec.x = 300;
  spec.alpha = 0.f;
  spec.timeMs = 200;
  spec.onComplete = [&] { ++completed; };
  scope->transition(box.lock(), spec);
  advance(100);
  EXPECT_GT(box->x(), 100);
  EXPECT_LT(box->x(), 200);
  advance(200);
  EXPECT_FLOAT_EQ(box->x(), 300);
  EXPECT_FLOAT_EQ(box->alpha(), 0);
  EXPECT_EQ(completed, 1);
}

TEST_F(TransitionsTest, DeltaAndDelayAndEasing) {
  auto scope = engine().makeScope();
  auto box = stage().add<RectShape>(Size{10, 10});
  box->setY(50);
  TransitionSpec spec;
  spec.y = 100;
  spec.delta = true;
  spec.delayMs = 100;
  spec.timeMs = 100;
  spec.easing = Easing::OutQuad;
  scope->transition(box.lock(), spec);
  advance(2 * Engine::kFrameMs);
  EXPECT_FLOAT_EQ(box->y(), 50);
  advance(2 * Engine::kFrameMs);
  // A third of the way through, the eased curve is well ahead of the straight one.
  const double linear = 50 + 100 * (4 * Engine::kFrameMs - 100) / 100;
  EXPECT_NEAR(box->y(), 50 + 100 * ease(Easing::OutQuad, 1.f / 3), 0.5);
  EXPECT_GT(box->y(), linear + 10);
  advance(100);
  EXPECT_FLOAT_EQ(box->y(), 150);
}

TEST_F(TransitionsTest, CancelAllOnAnObjectAndScopeDeathStopWithoutCompletion) {
  auto scope = engine().makeScope();
  auto box = stage().add<RectShape>(Size{10, 10});
  bool completed = false;
  TransitionSpec spec;
  spec.x = 100;
  spec.timeMs = 100;
  spec.onComplete = [&] { completed = true; };
  scope->transition(box.lock(), spec);
  advance(34);
  engine().transitions().cancelAll(box.get());
  const float stoppedAt = box->x();
  advance(200);
  EXPECT_FLOAT_EQ(box->x(), stoppedAt);

  scope->transition(box.lock(), spec);
  scope.reset();
  advance(200);
  EXPECT_FALSE(completed);
  EXPECT_FLOAT_EQ(box->x(), stoppedAt);
}

TEST_F(TransitionsTest, RemovedTargetEndsItsTransition) {
  auto scope = engine().makeScope();
  auto box = stage().add<RectShape>(Size{10, 10});
  bool completed = false;
  TransitionSpec spec;
  spec.x = 100;
  spec.onComplete = [&] { completed = true; };
  scope->transition(box.lock(), spec);
  box->removeFromParent();
  advance(1000);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(engine().transitions().active());
}

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int e = 0; e <= static_cast<int>(Easing::OutBounce); ++e) {
    EXPECT_FLOAT_EQ(ease(static_cast<Easing>(e), 0), 0) << e;
    EXPECT_FLOAT_EQ(ease(static_cast<Easing>(e), 1), 1) << e;
  }
}

}  // namespace
}  // namespace varnolo::engine
