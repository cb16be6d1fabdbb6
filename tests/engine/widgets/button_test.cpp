#include <gtest/gtest.h>

#include <vector>

#include "engine/display/shapes.hpp"
#include "widget_touches.hpp"

namespace varnolo::engine {
namespace {

class ButtonTest : public testing::WidgetFixture {
 protected:
  ButtonTest() {
    ok = stage().insert(button("ok"));
    ok->setPosition(500, 500);  // covers 400..600 x 460..540
    ok->setOnEvent([this](ButtonPhase p) { phases.push_back(p); });
    ok->setOnRelease([this] { ++releases; });
  }
  [[nodiscard]] bool showsPressed() const { return ok->downLook()->visible() && !ok->upLook()->visible(); }

  Handle<Button> ok;
  std::vector<ButtonPhase> phases;
  int releases = 0;
};

TEST_F(ButtonTest, StartsAtItsFrameSizeAndIsNamedByItsUpFrame) {
  EXPECT_EQ(ok->size(), (Size{200, 80}));
  EXPECT_EQ(ok->label(), "okup");
}

TEST_F(ButtonTest, PressShowsThePressedFrameAndReleaseInsideReleases) {
  touch(Phase::Began, {450, 500});
  EXPECT_TRUE(showsPressed());
  EXPECT_EQ(engine().stage().focus().get(), ok.get());
  touch(Phase::Moved, {560, 520});
  touch(Phase::Ended, {560, 520});
  EXPECT_FALSE(showsPressed());
  EXPECT_EQ(phases, (std::vector{ButtonPhase::Pressed, ButtonPhase::Released}));
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(engine().stage().focus(), nullptr);
}

TEST_F(ButtonTest, DraggingOffKeepsTheTouchButShowsTheUpFrameAndReleasingOutsideIsNoRelease) {
  touch(Phase::Began, {500, 500});
  touch(Phase::Moved, {900, 900});
  EXPECT_FALSE(showsPressed());
  touch(Phase::Moved, {510, 505});  // back over it: still the button's touch
  EXPECT_TRUE(showsPressed());
  touch(Phase::Moved, {900, 900});
  touch(Phase::Ended, {900, 900});
  EXPECT_EQ(phases, (std::vector{ButtonPhase::Pressed, ButtonPhase::Cancelled}));
  EXPECT_EQ(releases, 0);
}

TEST_F(ButtonTest, ATouchThatBeganElsewhereIsNotTheButtons) {
  touch(Phase::Began, {900, 500});
  touch(Phase::Moved, {500, 500});
  touch(Phase::Ended, {500, 500});
  EXPECT_TRUE(phases.empty());
  EXPECT_FALSE(showsPressed());
}

TEST_F(ButtonTest, ATapOnTheButtonDoesNotReachTheRowBeneath) {
  auto row = stage().add<RectShape>(Size{1000, 200});
  row->setPosition(500, 500);
  stage().toBack(row.get());
  int rowTaps = 0;
  row->setTapListener([&](const TapEvent&) { return ++rowTaps > 0; });
  tap({500, 500});
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(rowTaps, 0);
  ok->setEnabled(false);
  tap({500, 500});
  EXPECT_EQ(rowTaps, 1);
}

TEST_F(ButtonTest, ADisabledButtonLetsTouchesThroughAndDisablingCancelsAPress) {
  auto beneath = stage().add<RectShape>(Size{1000, 1000});
  beneath->setPosition(500, 500);
  stage().toBack(beneath.get());
  int beneathTouches = 0;
  beneath->setTouchListener([&](const TouchEvent&) { return ++beneathTouches > 0; });

  ok->setEnabled(false);
  EXPECT_LT(ok->upLook()->alpha(), 1.f);
  tap({500, 500});
  EXPECT_TRUE(phases.empty());
  EXPECT_EQ(beneathTouches, 2);

  ok->setEnabled(true);
  touch(Phase::Began, {500, 500});
  ok->setEnabled(false);
  EXPECT_FALSE(showsPressed());
  EXPECT_EQ(engine().stage().focus(), nullptr);
  touch(Phase::Ended, {500, 500});
  EXPECT_EQ(phases, (std::vector{ButtonPhase::Pressed, ButtonPhase::Cancelled}));
  EXPECT_EQ(releases, 0);
}

TEST_F(ButtonTest, RemovingTheButtonFromItsOwnListenersIsSafe) {
  ok->setOnPress([this] { ok->removeFromParent(); });
  touch(Phase::Began, {500, 500});
  touch(Phase::Ended, {500, 500});
  EXPECT_FALSE(ok.alive());

  auto other = stage().insert(button("close"));
  other->setPosition(500, 500);
  other->setOnRelease([other] { other->removeFromParent(); });
  tap({500, 500});
  EXPECT_FALSE(other.alive());
}

TEST_F(ButtonTest, PressedTextSinksWithThePressedLook) {
  auto label = ok->setText(nullptr, "OK", TextStyle{}, 4);
  EXPECT_EQ(label->text(), "OK");
  touch(Phase::Began, {500, 500});
  EXPECT_FLOAT_EQ(label->y(), 4);
  touch(Phase::Ended, {500, 500});
  EXPECT_FLOAT_EQ(label->y(), 0);
}

}  // namespace
}  // namespace varnolo::engine
