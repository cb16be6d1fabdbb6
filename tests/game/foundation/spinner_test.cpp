/*
 * Drives a spinner through the engine fixture and checks where it sits, its delayed start and its
 * cleanup. Creating it puts a skeleton's group under the given parent, or under a group it makes
 * on the stage itself. The animation starts only after the fixture has advanced time, and stopping
 * or destroying the spinner takes its group out again.
 */
#include "game/foundation/spinner.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "skeleton_fixture.hpp"

namespace varnolo::game {
namespace {

using SpinnerTest = SkeletonFixture;

// The fallback (-1, -1) matches no expected position here, so a missing skeleton fails the
// comparison instead of dereferencing null.
Vec2 spinnerPosition(const Spinner& spinner) {
  const auto* skeleton = spinner.animation().skeleton();
  return skeleton == nullptr ? Vec2{-1, -1} : skeleton->group()->position();
}

TEST_F(SpinnerTest, SitsWhereToldOnlyWhenBothCoordinatesAreGiven) {
  const Vec2 bottomCentre{engine_.content().width / 2, engine_.content().height * 0.93f};
  struct Case {
    std::optional<float> x, y;
    Vec2 expected;
  };
  // One coordinate alone counts as none: 300 without a y still gives the default spot, and only
  // the full pair moves the spinner to 300, 200.
  for (const Case& c :
       {Case{std::nullopt, std::nullopt, bottomCentre}, Case{300.f, std::nullopt, bottomCentre},
        Case{std::nullopt, 200.f, bottomCentre}, Case{300.f, 200.f, {300, 200}}}) {
    SCOPED_TRACE(c.x.value_or(-1));
    SCOPED_TRACE(c.y.value_or(-1));
    auto parent = engine_.stage().add<engine::Group>().lock();
    Spinner spinner(engine_);
    spinner.create(parent.get(), c.x, c.y);
    EXPECT_EQ(spinnerPosition(spinner), c.expected);
    EXPECT_FLOAT_EQ(spinner.animation().skeleton()->group()->xScale(), 1);  // the scale is in the data
    EXPECT_EQ(spinner.group()->parent(), parent.get());
    spinner.stop();
    EXPECT_EQ(parent->count(), 0u);
    // The cases share one stage, so each takes its parent away again.
    parent->removeFromParent();
  }
}

TEST_F(SpinnerTest, ShowsTheSetupPoseUntilTheAnimationStartsFiftyMillisecondsLater) {
  Spinner spinner(engine_);
  spinner.create();
  const auto& skeleton = *spinner.animation().skeleton();
  const auto head = skeleton.slotImage(1);  // the first dot, above the track
  ASSERT_TRUE(head);
  const Vec2 setup = head->position();
  // At scale 0.4 the head dot sits 44 units straight above the centre.
  EXPECT_NEAR(setup.x, 0, 1e-3);
  EXPECT_NEAR(setup.y, -44, 1e-3);

  // 40 ms is still before the start, so no animation is current and the head has not moved.
  advance(40);
  EXPECT_EQ(spinner.animation().state()->current(), nullptr);
  EXPECT_EQ(head->position(), setup);

  // This step brings the total to 60 ms and so crosses the 50 ms mark.
  advance(20);
  const auto* entry = spinner.animation().state()->current();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->animation->name, "progress");
  EXPECT_TRUE(entry->loop);
  advance(250);
  // A quarter turn on: clockwise on the screen takes the head from the top towards the right.
  EXPECT_GT(head->x(), 30);
  EXPECT_GT(head->y(), -30);
  // A looping entry has no end of its own: five seconds later only a stop could have ended the
  // spinner.
  advance(5000);
  EXPECT_TRUE(spinner.running());
}

TEST_F(SpinnerTest, WithoutAParentItMakesItsOwnGroupOnTheStageAndStopRemovesIt) {
  const std::size_t before = engine_.stage().count();
  Spinner spinner(engine_);
  spinner.create();
  const auto own = spinner.ownGroup();
  ASSERT_TRUE(own);
  EXPECT_EQ(own->parent(), &engine_.stage());
  EXPECT_EQ(spinner.group()->parent(), own.get());
  EXPECT_EQ(engine_.stage().count(), before + 1);
  EXPECT_TRUE(engine_.scheduler().hasFrameListeners());

  spinner.stop();
  EXPECT_FALSE(own.alive());
  EXPECT_FALSE(spinner.group().alive());
  EXPECT_EQ(engine_.stage().count(), before);
  EXPECT_FALSE(engine_.scheduler().hasFrameListeners());
  EXPECT_FALSE(spinner.running());
  spinner.stop();
  advance(200);  // the pending start finds nothing
}

TEST_F(SpinnerTest, StopBeforeCreateAndASecondCreateDoNothing) {
  Spinner spinner(engine_);
  spinner.stop();
  spinner.create(nullptr, 10.f, 20.f);
  const auto first = spinner.group();
  // The second create is ignored while the first spinner exists, so the group and its position 10,
  // 20 stay.
  spinner.create(nullptr, 500.f, 500.f);
  EXPECT_EQ(spinner.group(), first);
  EXPECT_EQ(spinnerPosition(spinner), (Vec2{10, 20}));
}

TEST_F(SpinnerTest, EndsWithItsOwner) {
  auto parent = engine_.stage().add<engine::Group>().lock();
  {
    // Nobody calls stop on this spinner: leaving the scope must by itself remove the group and the
    // frame listener.
    Spinner spinner(engine_);
    spinner.create(parent.get());
    advance(100);
  }
  EXPECT_EQ(parent->count(), 0u);
  EXPECT_FALSE(engine_.scheduler().hasFrameListeners());
}

}  // namespace
}  // namespace varnolo::game
