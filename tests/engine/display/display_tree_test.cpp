/*
 * Exercises the display tree through an engine fixture: ownership and handles, bounds, child
 * order, redrawing and touch dispatch, then the viewport's arithmetic. Groups own their children
 * and the tests hold handles that do not keep an object alive, so removing an object from its
 * group is what ends it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/display/shapes.hpp"
#include "support/engine_fixture.hpp"

namespace varnolo::engine {
namespace {

using DisplayTreeTest = testing::EngineFixture;

TEST_F(DisplayTreeTest, GroupOwnsChildrenAndHandlesGoEmptyOnRemoval) {
  auto group = stage().add<Group>();
  auto box = group->add<RectShape>(Size{10, 10});
  EXPECT_TRUE(box.alive());
  group->remove(box.get());
  EXPECT_FALSE(box.alive());
  EXPECT_EQ(box.get(), nullptr);
  box.reset();
  // Removing through an empty handle does nothing.
  group->remove(box.get());
  group->removeFromParent();
  EXPECT_FALSE(group.alive());
}

TEST_F(DisplayTreeTest, AnchorsPlaceBoundsAndTransformsCompose) {
  auto group = stage().add<Group>();
  group->setPosition(100, 50);
  group->setScale(2);
  auto box = group->add<RectShape>(Size{40, 20});
  box->setPosition(10, 10);
  // The default anchor is the centre, so the left edge is 10 - 20 = -10 in the group and 100 + 2 *
  // -10 = 80 on the stage. With anchor 0 the position is the corner itself: 100 + 2 * 10 = 120 and
  // 50 + 2 * 10 = 70.
  EXPECT_EQ(box->contentBounds(), (Rect{100 + 2 * (10 - 20), 50 + 2 * (10 - 10), 80, 40}));
  box->setAnchor(0, 0);
  EXPECT_EQ(box->contentBounds(), (Rect{120, 70, 80, 40}));
  EXPECT_EQ(group->contentBounds(), box->contentBounds());
}

TEST_F(DisplayTreeTest, OrderChangesAndMovingBetweenGroups) {
  auto a = stage().add<Group>();
  auto b = stage().add<Group>();
  auto x = a->add<RectShape>(Size{1, 1});
  auto y = a->add<RectShape>(Size{1, 1});
  // The back is the start of the child list and the front is its end.
  a->toBack(y.get());
  EXPECT_EQ(a->children().front().get(), y.get());
  a->toFront(y.get());
  EXPECT_EQ(a->children().back().get(), y.get());
  // lock() gives an owning pointer, which keeps the shape alive while it changes groups. insert
  // also takes it out of the old group, leaving just y there.
  b->insert(x.lock());
  EXPECT_EQ(a->count(), 1u);
  EXPECT_EQ(x->parent(), b.get());
}

TEST_F(DisplayTreeTest, FrameIsDrawnOnlyAfterAChange) {
  auto box = stage().add<RectShape>(Size{10, 10});
  EXPECT_TRUE(engine().render());
  EXPECT_FALSE(engine().render());
  box->setX(3);
  EXPECT_TRUE(engine().render());
  box->setX(3);  // the same value changes nothing
  EXPECT_FALSE(engine().render());
  box->removeFromParent();
  // A removal must count as a change as well, or the box would stay on screen.
  EXPECT_TRUE(engine().render());
}

TEST_F(DisplayTreeTest, ObjectRemovedDuringItsOwnTouchIsFreedAfterTheDispatch) {
  auto box = stage().add<RectShape>(Size{100, 100});
  box->setPosition(200, 200);
  bool ran = false;
  // The listener belongs to the box, so it captures a handle: an owning pointer would make the box
  // keep itself alive.
  box->setTouchListener([&, self = Handle<RectShape>(box)](const TouchEvent&) {
    self->removeFromParent();
    ran = true;
    // Still safe to use the object here: the router holds it until the dispatch ends.
    return self.get() == nullptr;
  });
  engine().touches().touch(TouchEvent::Phase::Began, {200, 200});
  EXPECT_TRUE(ran);
  EXPECT_FALSE(box.alive());
}

TEST_F(DisplayTreeTest, UsingARemovedObjectThroughArrowIsAnErrorNotACrash) {
  Handle<RectShape> gone;
  {
    auto box = stage().add<RectShape>(Size{1, 1});
    gone = box;
    box->removeFromParent();
  }
  // Where get() gives null for a removed object, the arrow throws, so a stale handle cannot write
  // through a null pointer.
  EXPECT_THROW(gone->setX(1), std::logic_error);
}

// A drawing's dot can come in with any radius; its outline still has a bounded number of steps.
TEST_F(DisplayTreeTest, CurvesOfAnySizeDraw) {
  const float inf = std::numeric_limits<float>::infinity();
  // NaN compares false with everything, so a limit written as a plain comparison may let it
  // through; infinity tests the upper bound on steps.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const ShapeStyle inked{{1, 1, 1, 1}, {0, 0, 0, 1}, 2};
  for (const float size : {0.0f, 1e-30f, 1e30f, inf, -inf, nan}) {
    (void)stage().add<Circle>(size, inked);
    (void)stage().add<RectShape>(Size{size, size}, inked, size);
    (void)stage().add<RectShape>(Size{10, 10}, inked, size);
  }
  EXPECT_TRUE(engine().render(true));
}

TEST(ViewportTest, ContentAreaGrowsOnTheLongerSide) {
  struct Case {
    Size pixels;
    Size content;
  };
  // Landscape: 1.78 exactly keeps the design area; 16:9 is just under the threshold.
  const Case cases[] = {
      {{1780, 1000}, {1920, 1080}},
      {{1920, 1080}, {1920, 1080 * 1.78f / (1920.f / 1080.f)}},
      {{1440, 1080}, {1920, 1080 * 1.78f / (4.f / 3.f)}},
      {{2160, 1080}, {1920 * 2 / 1.78f, 1080}},
      {{1080, 2160}, {1920 * 2 / 1.78f, 1080}},
  };
  // The ratio is taken as longer side over shorter, so 2160x1080 and 1080x2160 give the same area.
  // A ratio of 2 is above 1.78 and widens it to 1920 * 2 / 1.78, about 2157; 4:3 is below and
  // raises the height to about 1442.
  for (const auto& c : cases) {
    const Size got = Viewport::contentFor(c.pixels);
    EXPECT_NEAR(got.width, c.content.width, 0.01) << c.pixels.width << "x" << c.pixels.height;
    EXPECT_NEAR(got.height, c.content.height, 0.01) << c.pixels.width << "x" << c.pixels.height;
  }
  EXPECT_NEAR(Viewport::contentFor({1920, 1080}).height, 1081.35, 0.01);
}

TEST(ViewportTest, LetterboxCentresTheContent) {
  // The width allows a scale of 1 and the height 1.11, and the smaller wins. The 1200 - 1080 = 120
  // pixels left over are split into 60 above and 60 below.
  const Viewport v = Viewport::fit({1920, 1080}, {1920, 1200});
  EXPECT_FLOAT_EQ(v.pixelsPerUnit, 1);
  EXPECT_FLOAT_EQ(v.offset.y, 60);
  EXPECT_FLOAT_EQ(v.offset.x, 0);
}

}  // namespace
}  // namespace varnolo::engine
