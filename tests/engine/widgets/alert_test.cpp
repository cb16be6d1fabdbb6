#include <gtest/gtest.h>

#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/widgets/alert.hpp"
#include "widget_touches.hpp"

namespace varnolo::engine {
namespace {

class AlertTest : public testing::WidgetFixture {
 protected:
  Vec2 centreOf(const Handle<Button>& b) {
    const Rect r = b->contentBounds();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  std::vector<int> choices;
};

TEST_F(AlertTest, PressingAButtonRemovesTheAlertAndThenCallsBackWithItsIndex) {
  const std::size_t before = stage().count();
  Handle<Alert> alert;
  alert = Alert::show(engine(), {"Leave the round?", "Your score stays.", {"Stay", "Leave", "Help"}},
                      [&](int index) {
                        EXPECT_FALSE(alert->parent());  // already off the stage
                        choices.push_back(index);
                      });
  ASSERT_EQ(alert->buttons().size(), 3u);
  EXPECT_EQ(stage().count(), before + 1);
  advance(300);  // the card has popped in
  const Vec2 leave = centreOf(alert->buttons()[1]);
  tap(leave);
  EXPECT_EQ(choices, (std::vector<int>{1}));
  EXPECT_FALSE(alert.alive());
  EXPECT_EQ(stage().count(), before);
  tap(leave);  // nothing left to press
  EXPECT_EQ(choices.size(), 1u);
}

TEST_F(AlertTest, ThePageBeneathGetsNoTouchWhileItShows) {
  auto page = stage().add<RectShape>(engine().content());
  page->setPosition(engine().content().width / 2, engine().content().height / 2);
  int pageTouches = 0;
  page->setTouchListener([&](const TouchEvent&) { return ++pageTouches > 0; });
  page->setTapListener([&](const TapEvent&) { return ++pageTouches > 0; });
  auto alert = Alert::show(engine(), {"Offline", "", {}}, [&](int index) { choices.push_back(index); });
  tap({100, 100});
  drag({100, 100}, {600, 600}, 3);
  EXPECT_EQ(pageTouches, 0);
  EXPECT_EQ(alert->buttons().size(), 1u);  // a lone OK
  EXPECT_EQ(alert->buttons()[0]->text()->text(), "OK");
  tap(centreOf(alert->buttons()[0]));  // its tap does not fall through to the page once the alert is gone
  EXPECT_EQ(choices, (std::vector<int>{0}));
  EXPECT_EQ(pageTouches, 0);
  tap({100, 100});
  EXPECT_EQ(pageTouches, 3);  // began, ended, tap
}

TEST_F(AlertTest, DismissingRemovesItWithoutACallAndExtraButtonsAreDropped) {
  auto alert = Alert::show(engine(), {"Title", "Message", {"a", "b", "c", "d"}},
                           [&](int index) { choices.push_back(index); });
  EXPECT_EQ(alert->buttons().size(), Alert::kMaxButtons);
  const Vec2 first = centreOf(alert->buttons()[0]);
  alert->dismiss();
  EXPECT_FALSE(alert.alive());
  tap(first);
  advance(500);
  EXPECT_TRUE(choices.empty());
}

TEST_F(AlertTest, TheCallbackMayShowTheNextAlert) {
  Handle<Alert> second;
  auto first = Alert::show(engine(), {"One", "", {"Next"}}, [&](int) {
    second = Alert::show(engine(), {"Two", "", {"Done"}}, [&](int index) { choices.push_back(index); });
  });
  tap(centreOf(first->buttons()[0]));
  ASSERT_TRUE(second.alive());
  tap(centreOf(second->buttons()[0]));
  EXPECT_EQ(choices, (std::vector<int>{0}));
  EXPECT_FALSE(first.alive());
  EXPECT_FALSE(second.alive());
}

}  // namespace
}  // namespace varnolo::engine
