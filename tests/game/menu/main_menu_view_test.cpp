/*
 * Drives a MainMenuView directly, without entering the menu scene, and checks its buttons, top
 * guessers spinner and crown. Widgets go into a group on the fixture's stage and are touched at
 * their middles through the touch router; counters, logged events and recorded sounds tell what
 * happened. Engine handles turn false once their object is gone, so the tests keep one from before
 * a call to see what that call removed.
 */
#include "game/menu/main_menu_view.hpp"

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "game/account/player_state.hpp"
#include "game/menu/menu_fixture.hpp"

namespace varnolo::game {
namespace {

using testing::MenuFixture;

class MainMenuViewTest : public ::testing::Test {
 protected:
  MainMenuViewTest() : view_(*m_.context) { parent_ = m_.screen.stage().add<engine::Group>(); }

  void touch(engine::TouchEvent::Phase phase, const engine::DisplayObject& object) {
    const Rect box = object.contentBounds();
    m_.screen.engine().touches().touch(phase, {box.x + box.width / 2, box.y + box.height / 2});
  }

  // Must stay above view_, which is constructed from this fixture's context.
  MenuFixture m_;
  MainMenuView view_;
  engine::Handle<engine::Group> parent_;
};

TEST_F(MainMenuViewTest, ShopAndHeartButtonsOpenTheShopAndOnlyTheButtonsLogIt) {
  int opened = 0;
  auto shop = view_.shopButtonUI(*parent_.get(), 1700, 980, [&] { ++opened; });
  m_.tap(*shop.get());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(m_.logged("button_shop"), 1);
  EXPECT_EQ(m_.listening.times("Hint_button.mp3"), 1);

  // Shares the opened counter with the shop button, so each check below counts on from the one
  // before.
  const auto counter = view_.heartBtnUI(*parent_.get(), 400, 200, [&] { ++opened; });
  EXPECT_EQ(counter.heartCount->text(), "0") << "no hearts known yet";
  m_.tap(*counter.heartBtn.get());
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(m_.logged("button_shop"), 2);
  EXPECT_EQ(m_.listening.times("Hint_button.mp3"), 1) << "the heart button is silent";

  touch(engine::TouchEvent::Phase::Began, *counter.heartCount.get());
  EXPECT_EQ(opened, 2) << "the counter opens when the touch ends";
  touch(engine::TouchEvent::Phase::Ended, *counter.heartCount.get());
  EXPECT_EQ(opened, 3);
  EXPECT_EQ(m_.logged("button_shop"), 2);
}

TEST_F(MainMenuViewTest, TheHeartCounterShowsTheKnownHeartsBesideTheButton) {
  m_.player().setHearts(31);
  const auto counter = view_.heartBtnUI(*parent_.get(), 400, 200, {});
  EXPECT_EQ(counter.heartCount->text(), "31");
  // Placed at x 400, the button's box starts at 350; the counter starts 10 past its right edge.
  const Rect button = counter.heartBtn->contentBounds();
  EXPECT_FLOAT_EQ(button.x, 350);
  EXPECT_FLOAT_EQ(counter.heartCount->x(), button.right() + 10);
}

TEST_F(MainMenuViewTest, ClearShineRemovesThePlayButtonAndIsHarmlessWithoutOne) {
  view_.clearShine();
  const auto button = view_.createPlayButton(*parent_.get(), {});
  ASSERT_TRUE(button);
  // Taken before clearShine, so that the glow and the shine can be shown to go with the button.
  const auto glow = view_.shineButton()->glow();
  const auto shine = view_.shineButton()->shine();
  view_.clearShine();
  EXPECT_FALSE(button);
  EXPECT_FALSE(glow);
  EXPECT_FALSE(shine);
  view_.clearShine();
}

TEST_F(MainMenuViewTest, AtMostOneTopGuessersSpinnerShows) {
  view_.createSpinnerAnimationForTopGuesser(*parent_.get());
  const auto first = view_.topGuesserSpinner().group();
  view_.createSpinnerAnimationForTopGuesser(*parent_.get(), Vec2{100, 100});
  EXPECT_FALSE(first);
  EXPECT_TRUE(view_.topGuesserSpinner().group());
  EXPECT_EQ(parent_->count(), 1U);
  view_.removeAnimationSpinnerOfTopGuesser();
  EXPECT_EQ(parent_->count(), 0U);
}

TEST_F(MainMenuViewTest, TheCrownPlaysOnceAndLeavesOneStaticCrown) {
  view_.animationForWeeklyChallenge(parent_, 200, 800);
  ASSERT_TRUE(view_.crownAnimation().playing());
  EXPECT_EQ(view_.crownAnimation().group()->parent(), &m_.screen.stage()) << "the crown plays above the menu";
  EXPECT_EQ(parent_->count(), 0U);
  // Long enough for the crown to play out and be replaced by the static one.
  m_.advance(3000);
  EXPECT_FALSE(view_.crownAnimation().playing());
  ASSERT_TRUE(view_.crown());
  EXPECT_EQ(view_.crown()->parent(), parent_.get());
  // The static crown stands 50 left of and 15 above the point passed in: 200 becomes 150 and 800
  // becomes 785.
  EXPECT_EQ(view_.crown()->position(), (Vec2{150, 785}));
  // A second wait shows that the ended animation adds no further crown.
  m_.advance(3000);
  EXPECT_EQ(parent_->count(), 1U);

  view_.clear();
  EXPECT_FALSE(view_.crown());
}

}  // namespace
}  // namespace varnolo::game
