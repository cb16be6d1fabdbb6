/*
 * Runs the round's short visual effects (celebration, hint reveal, reveal sprite, friends spinner)
 * and the bonus banner against a test screen, and checks what they add to a parent group and when
 * it goes again. Nothing waits in real time: each test starts an effect, advances the fixture's
 * clock to just before or after a deadline and counts the parent's children. The handles that the
 * effects give out turn false once their group is gone, which is how an ended effect is
 * recognised. Replacing, removing or clearing an effect has to cancel its timers too, so several
 * tests run on past the old deadlines.
 */
#include "game/round/round_effects.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/display/shapes.hpp"
#include "engine/text/text.hpp"
#include "screen_fixture.hpp"

namespace varnolo::game::testing {
namespace {

using Phase = engine::TouchEvent::Phase;

// Lists the direct children's labels in child order, so a comparison checks the order as well as
// the presence. Unlabelled children are skipped and nested groups are not entered.
std::vector<std::string> labels(const engine::Group& group) {
  std::vector<std::string> out;
  for (const auto& child : group.children()) {
    if (!child->label().empty()) out.push_back(child->label());
  }
  return out;
}

class RoundEffectsTest : public ::testing::Test {
 protected:
  RoundEffectsTest() : effects_(*screen_.context), parent_(screen_.stage().add<engine::Group>()) {}

  // Declared first because effects_ takes its context and parent_ its stage; being destroyed last,
  // it also outlives both.
  ScreenFixture screen_;
  RoundEffects effects_;
  engine::Handle<engine::Group> parent_;
};

TEST_F(RoundEffectsTest, TheCelebrationShowsItsTextsAfterAMomentAndRemovesItself) {
  struct Case {
    std::optional<std::string> time;
    std::optional<std::int64_t> hearts;
    std::vector<std::string> texts;
  };
  // Without a time or a heart count the celebration falls back to 12.33 and 10.
  const Case cases[] = {
      {"4.20", 30, {"ICE CREAM", "4.20", "hourlyheart", "30"}},
      {std::nullopt, std::nullopt, {"ICE CREAM", "12.33", "hourlyheart", "10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts[1]);
    effects_.createAnimation("ICE CREAM", c.time, c.hearts, parent_.get());
    EXPECT_TRUE(effects_.celebrating());
    // The group joins the drawing only with its texts.
    EXPECT_EQ(parent_->count(), 0U);
    screen_.advance(RoundEffects::kCelebrationTextsMs + 40);
    ASSERT_EQ(parent_->count(), 1U);
    const auto group = effects_.celebrationGroup().lock();
    ASSERT_TRUE(group);
    EXPECT_EQ(labels(*group), c.texts);
    // Together with the advance above this comes to 40 ms past kCelebrationMs. The parent is then
    // empty again for the next case.
    screen_.advance(RoundEffects::kCelebrationMs - RoundEffects::kCelebrationTextsMs);
    EXPECT_FALSE(effects_.celebrating());
    EXPECT_EQ(parent_->count(), 0U);
  }
}

TEST_F(RoundEffectsTest, TheCelebrationWordIsInTheBoldFontAndStandsAboveTheRibbon) {
  effects_.createAnimation("ICE CREAM", std::nullopt, std::nullopt, parent_.get());
  screen_.advance(RoundEffects::kCelebrationTextsMs + 40);
  const auto group = effects_.celebrationGroup().lock();
  ASSERT_TRUE(group);
  const engine::Text* word = nullptr;
  for (const auto& child : group->children()) {
    if (child->label() == "ICE CREAM") word = dynamic_cast<const engine::Text*>(child.get());
  }
  ASSERT_NE(word, nullptr);
  // Only the font is compared, so the size of 1 asked for here has no bearing on the result.
  EXPECT_EQ(word->style().font, screen_.context->style(FontKey::Bold, 1).font);
  // The ribbon's top edge lies just below the word's place, 80 above the middle of the view.
  const Rect box = word->contentBounds();
  EXPECT_LE(box.y + box.height, screen_.context->view().height / 2 - 80);
  EXPECT_NEAR(box.x + box.width / 2, screen_.context->view().width / 2, 1);
}

TEST_F(RoundEffectsTest, ACelebrationRemovedEarlyTakesItsTimersWithIt) {
  effects_.createAnimation("FIRST", std::nullopt, std::nullopt, parent_.get());
  effects_.removeAnimation();
  screen_.advance(500);
  EXPECT_EQ(parent_->count(), 0U);  // its texts never came

  // A new celebration replaces the old, whose removal at 5000 ms no longer runs.
  effects_.createAnimation("FIRST", std::nullopt, std::nullopt, parent_.get());
  screen_.advance(3000);
  effects_.createAnimation("SECOND", std::nullopt, std::nullopt, parent_.get());
  // Now 5500 ms have passed since this FIRST began but only 2500 since SECOND, so a leftover
  // removal timer would already have taken the new group away. The later 2600 ms bring SECOND to
  // 5100, past its own end.
  screen_.advance(2500);
  ASSERT_TRUE(effects_.celebrating());
  EXPECT_EQ(labels(*effects_.celebrationGroup().lock()).front(), "SECOND");
  EXPECT_EQ(parent_->count(), 1U);
  screen_.advance(2600);
  EXPECT_FALSE(effects_.celebrating());
}

TEST_F(RoundEffectsTest, ASecondHintRevealReplacesTheFirstAtOnce) {
  effects_.playHintAnimation(parent_.get(), 100, 200);
  // Kept as the plain handle, without locking it, so that it can show below whether the first
  // group is gone.
  const auto first = effects_.hintRevealGroup();
  ASSERT_TRUE(first);
  screen_.advance(500);
  effects_.playHintAnimation(parent_.get(), 100, 200);
  EXPECT_FALSE(first);
  EXPECT_EQ(parent_->count(), 1U);
  // The second lives its own full second.
  screen_.advance(800);
  EXPECT_TRUE(effects_.hintRevealGroup());
  // This is 1050 ms after the second reveal began and 1550 after the first.
  screen_.advance(250);
  EXPECT_FALSE(effects_.hintRevealGroup());
  EXPECT_EQ(parent_->count(), 0U);
}

TEST_F(RoundEffectsTest, TheRevealSpritePlaysOnceFromItsTopEdgeAndHides) {
  // Checked first so that missing artwork fails here, with a clear cause, and not in the frame
  // checks below.
  ASSERT_TRUE(std::filesystem::exists(screen_.engine().directories().resources /
                                      "images/animation/buttonreveal.png"));
  effects_.spriteAnimation(*parent_.get(), 300, 400);
  const auto sprite = effects_.revealSprite().lock();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->size(), (Size{171, 122}));
  // The y passed in is the sprite's top edge, not its centre.
  EXPECT_FLOAT_EQ(sprite->contentBounds().y, 400);
  EXPECT_TRUE(sprite->visible());
  screen_.advance(RoundEffects::kRevealSpriteMs / 2);
  EXPECT_TRUE(sprite->playing());
  EXPECT_GT(sprite->frame(), 1);
  // One and a half times the sprite's duration has passed by now, so a looping sprite would still
  // be visible.
  screen_.advance(RoundEffects::kRevealSpriteMs);
  EXPECT_FALSE(sprite->visible());
  // The next one takes its place.
  effects_.spriteAnimation(*parent_.get(), 300, 400);
  EXPECT_EQ(parent_->count(), 1U);
}

TEST_F(RoundEffectsTest, ClearEndsEveryEffect) {
  effects_.createAnimation("WORD", std::nullopt, std::nullopt, parent_.get());
  effects_.playHintAnimation(parent_.get(), 0, 0);
  effects_.createSpinnerAnimationFriends(parent_.get(), 2200, 540);
  ASSERT_TRUE(effects_.friendsSpinnerGroup());
  EXPECT_EQ(effects_.friendsSpinnerGroup()->parent(), parent_.get());
  screen_.advance(60);
  effects_.clear();
  EXPECT_EQ(parent_->count(), 0U);
  EXPECT_FALSE(effects_.celebrating());
  // Runs beyond the celebration's 5000 ms, so a timer that survived clear() would have had its
  // chance to add something.
  screen_.advance(6000);
  EXPECT_EQ(parent_->count(), 0U);
}

TEST_F(RoundEffectsTest, TheBonusBannerNamesItsTypeAndSwallowsTouches) {
  struct Case {
    std::optional<std::string> type;
    std::vector<std::string> shown;
  };
  // A missing type counts as fast, while a type the banner doesn't know gets the base alone,
  // without a title or a sentence.
  const Case cases[] = {
      {std::nullopt, {"gamemodebase", "fastroundtxt", "This is fast round "}},
      {"fast", {"gamemodebase", "fastroundtxt", "This is fast round "}},
      {"slow", {"gamemodebase", "slowroundtxt", "This is slow round "}},
      {"medium", {"gamemodebase"}},
  };
  int beneath = 0;
  // Added before the banner, so it lies beneath it, and large enough to be under the centre of the
  // view. It counts the touches that get through.
  auto under = parent_->add<engine::RectShape>(Size{4000, 4000});
  under->setTouchListener([&beneath](const engine::TouchEvent&) {
    ++beneath;
    return true;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.value_or("none"));
    BonusBanner banner(*screen_.context);
    banner.createBonusRoundUI(c.type, parent_.get());
    ASSERT_TRUE(banner.showing());
    EXPECT_EQ(labels(*banner.group().lock()), c.shown);
    const Vec2 centre{screen_.context->view().width / 2, screen_.context->view().height / 2};
    screen_.engine().touches().touch(Phase::Began, centre);
    screen_.engine().touches().touch(Phase::Ended, centre);
    EXPECT_EQ(beneath, 0);
    banner.clear();
    EXPECT_FALSE(banner.showing());
    screen_.engine().touches().touch(Phase::Began, centre);
    screen_.engine().touches().touch(Phase::Ended, centre);
    // The press and the release each reach the shape once the banner is gone, hence 2; the count
    // is then reset for the next case.
    EXPECT_EQ(beneath, 2);
    beneath = 0;
  }
}

}  // namespace
}  // namespace varnolo::game::testing
