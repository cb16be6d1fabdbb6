/*
 * Drives the reward pop-up on a fixture screen whose clock the tests advance by hand, and checks
 * its texts, its animation, how it goes away and who has the back key. The constructor turns
 * backToExit on, so a test can see it go off while a pop-up shows and come back afterwards.
 * Touches go through the engine's router and not straight to the pop-up, so a listener beneath it
 * takes part too.
 */
#include "game/hearts/reward_popup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/text/text.hpp"
#include "game/game.hpp"
#include "game/round/screen_fixture.hpp"

namespace varnolo::game::testing {
namespace {

using Phase = engine::TouchEvent::Phase;

class RewardPopupTest : public ::testing::Test {
 protected:
  RewardPopupTest() : popup_(*screen_.context) { game().backToExit = true; }

  [[nodiscard]] Game& game() const { return screen_.net.game.game(); }
  // Looks at direct children only and keeps their order, which the tests index by: the amount
  // first, then the three pieces of the sentence. An expired group gives an empty list.
  [[nodiscard]] std::vector<const engine::Text*> texts() const {
    std::vector<const engine::Text*> out;
    if (auto group = popup_.group().lock()) {
      for (const auto& child : group->children()) {
        if (const auto* text = dynamic_cast<const engine::Text*>(child.get())) out.push_back(text);
      }
    }
    return out;
  }
  void touch(Phase phase, Vec2 at = {960, 540}) const { screen_.engine().touches().touch(phase, at); }
  void tapMiddle() const {
    touch(Phase::Began);
    touch(Phase::Ended);
  }

  // Must stay before popup_, which is built from this fixture's context and has to be destroyed
  // first.
  ScreenFixture screen_;
  RewardPopup popup_;
};

TEST_F(RewardPopupTest, ItReadsTheAmountAndTheSentenceOfItsKind) {
  struct Case {
    std::optional<std::int64_t> amount;
    std::string_view kind;
    std::vector<std::string> texts;
    std::string_view animation;
  };
  // A missing amount reads as 0. An unknown kind mixes the two looks: the sentence of the video
  // with the animation of the hearts.
  const Case cases[] = {
      {50, RewardPopup::kAdReward, {"x50", "You got ", "50 hearts", " for watching a video"}, "adreward"},
      {std::nullopt,
       RewardPopup::kHeartReward,
       {"x0", "You got ", "0 hearts", " for sending out hearts"},
       "heartreward"},
      {7, "other", {"x7", "You got ", "7 hearts", " for watching a video"}, "heartreward"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts[0]);
    popup_.createRewardPOPUP(c.amount, c.kind);
    EXPECT_FALSE(game().backToExit);
    std::vector<std::string> labels;
    for (const auto* text : texts()) {
      labels.push_back(text->label());
      EXPECT_FALSE(text->visible());
    }
    EXPECT_EQ(labels, c.texts);
    // The texts stay hidden until kAnimationAfterMs; the 10 ms put the check just past that
    // moment.
    screen_.advance(RewardPopup::kAnimationAfterMs + 10);
    for (const auto* text : texts()) EXPECT_TRUE(text->visible());
    // The sentence reads left to right.
    const auto line = texts();
    EXPECT_LT(line[1]->x(), line[2]->x());
    EXPECT_LT(line[2]->x(), line[3]->x());
    // The ending's own blank is the only space after the amount, whatever the ending's length.
    const Rect amount = line[2]->contentBounds();
    EXPECT_NEAR(line[3]->contentBounds().x, amount.x + amount.width, 1);
    // The video's animation comes with newer art; without it the pop-up plays none.
    const auto playing = popup_.animation();
    if (c.animation != RewardPopup::kAdReward || playing) {
      EXPECT_EQ(playing, std::string(c.animation));
    }
    popup_.removeAnimation();
    EXPECT_FALSE(popup_.showing());
    EXPECT_TRUE(game().backToExit);
  }
}

TEST_F(RewardPopupTest, ATouchDismissesItOnlyFromTwoSecondsAndItGoesAtFive) {
  // A listener beneath the pop-up hears what the pop-up does not take.
  auto beneath = screen_.stage().add<engine::RectShape>(Size{1920, 1080});
  beneath->setPosition(960, 540);
  int heardBeneath = 0;
  beneath->setTouchListener([&](const engine::TouchEvent&) {
    ++heardBeneath;
    return true;
  });
  popup_.createRewardPOPUP(10, RewardPopup::kHeartReward);
  screen_.advance(1000);
  // One second in, the pop-up lets both the press and the release through, hence the count of 2
  // beneath it.
  tapMiddle();
  EXPECT_TRUE(popup_.showing());
  EXPECT_EQ(heardBeneath, 2);
  // 1000 + 1500 = 2500 ms, past the two seconds: now the pop-up takes both touches and the count
  // stays at 2.
  screen_.advance(1500);
  tapMiddle();
  EXPECT_FALSE(popup_.showing());
  EXPECT_EQ(heardBeneath, 2);
  EXPECT_TRUE(game().backToExit);

  popup_.createRewardPOPUP(10, RewardPopup::kHeartReward);
  screen_.advance(RewardPopup::kShownMs - 50);
  EXPECT_TRUE(popup_.showing());
  screen_.advance(100);
  EXPECT_FALSE(popup_.showing());
  EXPECT_TRUE(game().backToExit);
}

TEST_F(RewardPopupTest, ATouchThatEndsElsewhereLeavesItUntilItsTime) {
  popup_.createRewardPOPUP(10, RewardPopup::kHeartReward);
  screen_.advance(3000);
  touch(Phase::Began);
  touch(Phase::Ended, {-100, -100});
  EXPECT_TRUE(popup_.showing());
  screen_.advance(RewardPopup::kShownMs - 3000 + 50);
  EXPECT_FALSE(popup_.showing());
}

TEST_F(RewardPopupTest, TwoPopUpsEachGoByTheirOwnTime) {
  popup_.createRewardPOPUP(10, RewardPopup::kHeartReward);
  screen_.advance(3000);
  popup_.createRewardPOPUP(50, RewardPopup::kAdReward);
  // The first pop-up is now 50 ms past its time, while the second has been up for kShownMs - 2950
  // ms only.
  screen_.advance(RewardPopup::kShownMs - 3000 + 50);
  EXPECT_TRUE(popup_.showing());
  ASSERT_FALSE(texts().empty());
  EXPECT_EQ(texts()[0]->label(), "x50");
  // The back key comes back with the last one.
  EXPECT_FALSE(game().backToExit);
  // Brings the second pop-up to kShownMs + 50 as well.
  screen_.advance(3000);
  EXPECT_FALSE(popup_.showing());
  EXPECT_TRUE(game().backToExit);
}

}  // namespace
}  // namespace varnolo::game::testing
