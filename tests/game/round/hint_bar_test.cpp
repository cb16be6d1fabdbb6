/*
 * Drives a hint bar through its purchases with scripted server replies and checks what the player
 * then sees and owns. The fixture puts the bar, guess box, keyboard and effects on one stage over
 * one round state, so a purchase can be followed through all of them. A test builds the bar, buys,
 * answers the hint route with JSON and moves the clock past the restore time before it expects a
 * live button. What is on show is read back by walking the display tree, while the hearts come
 * from the player state.
 */
#include "game/round/hint_bar.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/display/shapes.hpp"
#include "engine/widgets/button.hpp"
#include "game/account/player_state.hpp"
#include "game/round/guess_box.hpp"
#include "game/round/keyboard.hpp"
#include "game/round/round_effects.hpp"
#include "screen_fixture.hpp"

namespace varnolo::game::testing {
namespace {

using Phase = engine::TouchEvent::Phase;

constexpr const char* kDescription = "a frozen sweet that melts in the summer sun";  // wraps at 30

// Every object under `root`, depth first.
void visit(const engine::DisplayObject& root, const std::function<void(const engine::DisplayObject&)>& f) {
  // The root itself is offered to f, and hidden objects are visited too, so a caller that cares
  // about visibility has to test it.
  f(root);
  if (const auto* group = dynamic_cast<const engine::Group*>(&root)) {
    for (const auto& child : group->children()) visit(*child, f);
  }
}

const engine::Text* findText(const engine::DisplayObject& root, const std::string& text) {
  // The match is exact and a later one replaces an earlier, so with several equal texts the last
  // in depth-first order is returned, and null when there is none.
  const engine::Text* found = nullptr;
  visit(root, [&](const engine::DisplayObject& o) {
    if (const auto* t = dynamic_cast<const engine::Text*>(&o); t && t->text() == text) found = t;
  });
  return found;
}

// A round's keyboard, guess box, effects and hint bar over a joined network.
class HintBarTest : public ::testing::Test {
 protected:
  // Each object is built after the ones it takes by reference: the keyboard needs the guess box,
  // and the bar needs the box and the effects. The members are declared in that order too, so
  // destruction runs the other way and the bar goes first.
  HintBarTest() {
    drawing_ = screen_.stage().add<engine::Group>();
    keys_ = screen_.stage().add<engine::Group>();
    state_.answerString = "ICE CREAM";
    guessBox_ = std::make_unique<GuessBox>(*screen_.context, state_, GuessBoxHooks{});
    keyboard_ = std::make_unique<GameKeyboard>(*screen_.context, state_, keys_, *guessBox_, KeyboardHooks{});
    keyboard_->createKeyBoardUI();
    guessBox_->createGuessCursor();
    effects_ = std::make_unique<RoundEffects>(*screen_.context);
    // Both hooks reach the fixture's members when they are called, so a test can set timerRight_
    // after construction and still have it count for the next buildBar.
    bar_ = std::make_unique<HintBar>(*screen_.context, state_, *guessBox_, *effects_, keys_,
                                     HintBarHooks{[this] { return timerRight_; }, [this] { ++lowered_; }});
    player().setHearts(50);
  }

  PlayerState& player() { return screen_.net.state; }
  // Char 5 of "ICE CREAM" is the C of CREAM, its fourth letter.
  void buildBar() { bar_->setupHintPanels(*drawing_.get(), 4, "Food", "C", kDescription); }
  [[nodiscard]] std::vector<json> hintRequests() const { return screen_.client().sentOn(routes::kHint); }
  void answer(const json& reply) { screen_.client().answer(routes::kHint, reply); }
  // `hearts` is the new balance the reply carries, not a price. The clock is not moved, so the
  // button is still grey afterwards and a further purchase has to wait for kRestoreMs.
  void buyAndSucceed(std::int64_t hearts) {
    bar_->buyHint();
    answer({{"success", true}, {"hearts", hearts}});
  }

  [[nodiscard]] const engine::Button* hintButton() const {
    const engine::Button* found = nullptr;
    if (auto group = bar_->hintGroup().lock()) {
      visit(*group, [&](const engine::DisplayObject& o) {
        if (const auto* b = dynamic_cast<const engine::Button*>(&o)) found = b;
      });
    }
    return found;
  }
  // Greyed out takes both halves: something visible drawn in grayscale and the real button hidden.
  // A button that is disabled but visible does not count, nor does a bar that is gone.
  [[nodiscard]] bool greyedOut() const {
    bool grey = false;
    if (auto group = bar_->hintGroup().lock()) {
      visit(*group, [&](const engine::DisplayObject& o) { grey = grey || (o.grayscale() && o.visible()); });
    }
    const engine::Button* button = hintButton();
    return grey && button != nullptr && !button->visible();
  }
  [[nodiscard]] bool ready() const {
    const engine::Button* button = hintButton();
    return !greyedOut() && button != nullptr && button->visible() && button->enabled();
  }
  [[nodiscard]] std::vector<std::string> events() const {
    std::vector<std::string> names;
    for (const auto& e : screen_.net.game.firebase_.events()) names.push_back(e.name);
    return names;
  }

  ScreenFixture screen_;
  RoundUiState state_;
  engine::Handle<engine::Group> drawing_;
  engine::Handle<engine::Group> keys_;
  std::optional<float> timerRight_;
  int lowered_ = 0;
  std::unique_ptr<GuessBox> guessBox_;
  std::unique_ptr<GameKeyboard> keyboard_;
  std::unique_ptr<RoundEffects> effects_;
  std::unique_ptr<HintBar> bar_;
};

TEST_F(HintBarTest, FourHintsInStrictOrderEachAskedByItsNumber) {
  buildBar();
  ASSERT_TRUE(ready());
  for (int hint = 1; hint <= HintBar::kHintCount; ++hint) {
    SCOPED_TRACE(hint);
    bar_->buyHint();
    bar_->buyHint();  // a second tap while the first is out asks nothing
    ASSERT_EQ(hintRequests().size(), static_cast<std::size_t>(hint));
    // Copied out, since hintRequests returns a temporary vector that dies with this statement.
    const json sent = hintRequests().back();
    EXPECT_EQ(sent["uid"], "player-1");
    EXPECT_EQ(sent["id"], hint);
    EXPECT_EQ(sent["rid"], "m");
    EXPECT_TRUE(greyedOut());
    answer({{"success", true}, {"hearts", 50 - 10 * hint}});
    EXPECT_EQ(player().hearts(), 50 - 10 * hint);
    EXPECT_EQ(bar_->nextHint(), hint + 1);
    screen_.advance(HintBar::kRestoreMs);
    EXPECT_EQ(ready(), hint < HintBar::kHintCount);
  }
  EXPECT_TRUE(bar_->hintIsClicked());
  // After the fourth the button stays greyed out and asks no more.
  screen_.advance(5000);
  EXPECT_TRUE(greyedOut());
  bar_->buyHint();
  EXPECT_EQ(hintRequests().size(), 4U);

  EXPECT_FALSE(bar_->panelShown(1));  // the dashes are hint 1's panel
  for (int hint = 2; hint <= 4; ++hint) EXPECT_TRUE(bar_->panelShown(hint)) << hint;
  EXPECT_EQ(bar_->panelText(2), "Group: Food");
  EXPECT_EQ(bar_->panelText(3), "Forth Letter is C");
  // The first line has 28 characters; a space and "the" would make 32, past the width of 30, so
  // the break falls before that word.
  EXPECT_EQ(bar_->panelText(4), "a frozen sweet that melts in\nthe summer sun");
  EXPECT_EQ(lowered_, 1);
  const std::vector<std::string> bought{"button_hint1", "button_hint2", "button_hint3", "button_hint4"};
  auto logged = events();
  std::erase_if(logged, [](const std::string& e) { return !e.starts_with("button_hint"); });
  EXPECT_EQ(logged, bought);
  // The bar's heart text follows the replies.
  EXPECT_NE(findText(*bar_->hintGroup().lock(), "10"), nullptr);
}

TEST_F(HintBarTest, TheButtonsReleaseBuysAndAPressOverTheGreyCopyDoesNothing) {
  buildBar();
  const Rect box = hintButton()->contentBounds();
  const Vec2 at{box.x + box.width / 2, box.y + box.height / 2};
  screen_.engine().touches().touch(Phase::Began, at);
  screen_.engine().touches().touch(Phase::Ended, at);
  EXPECT_EQ(hintRequests().size(), 1U);
  answer({{"success", true}, {"hearts", 40}});
  // No time has passed since the reply, so the button is still hidden and this tap must buy
  // nothing.
  screen_.engine().touches().touch(Phase::Began, at);
  screen_.engine().touches().touch(Phase::Ended, at);
  EXPECT_EQ(hintRequests().size(), 1U);
}

TEST_F(HintBarTest, HintOneEmptiesTheGuessBoxAndLaysOutTheDashes) {
  buildBar();
  guessBox_->type("I");
  guessBox_->type("C");
  ASSERT_EQ(state_.pendingAnswer, "IC");
  buyAndSucceed(40);
  EXPECT_EQ(guessBox_->typedGuessText(), "");
  EXPECT_EQ(state_.pendingAnswer, "");
  // The word reveal plays over the guess box, in the keyboard group.
  const auto reveal = effects_->hintRevealGroup().lock();
  ASSERT_TRUE(reveal);
  EXPECT_EQ(reveal->parent(), keys_.get());
  screen_.advance(RoundEffects::kHintRevealMs + 50);
  EXPECT_FALSE(effects_->hintRevealGroup());
}

TEST_F(HintBarTest, HintThreePutsTheLetterOnItsDashBehindTheOtherTexts) {
  buildBar();
  buyAndSucceed(40);
  screen_.advance(HintBar::kRestoreMs);
  buyAndSucceed(30);
  screen_.advance(HintBar::kRestoreMs);
  const auto guessGroup = guessBox_->guessGroup().lock();
  ASSERT_TRUE(guessGroup);
  EXPECT_EQ(findText(*guessGroup, "C"), nullptr);  // hint 2 reveals no letter
  buyAndSucceed(20);
  const engine::Text* letter = findText(*guessBox_->guessGroup().lock(), "C");
  ASSERT_NE(letter, nullptr);
  // The fourth dash from the left (the C of CREAM, right of the gap) is hidden under the letter.
  const engine::DisplayObject* hidden = nullptr;
  for (const auto& child : guessBox_->guessGroup()->children()) {
    // Revealing a letter hides its dash instead of deleting it, so an invisible rectangle marks
    // the place.
    if (dynamic_cast<const engine::RectShape*>(child.get()) != nullptr && !child->visible())
      hidden = child.get();
  }
  ASSERT_NE(hidden, nullptr);
  std::vector<float> dashes;
  for (const auto& child : guessBox_->guessGroup()->children()) {
    if (dynamic_cast<const engine::RectShape*>(child.get()) != nullptr && child->size() == hidden->size()) {
      dashes.push_back(child->x());
    }
  }
  // Child order need not be left to right. After sorting by x, indexes 0 to 2 are the letters of
  // ICE and index 3 is the C of CREAM; the space has no dash, which leaves 8.
  std::sort(dashes.begin(), dashes.end());
  ASSERT_EQ(dashes.size(), 8U);
  EXPECT_EQ(dashes[3], hidden->x());
  EXPECT_NEAR(letter->contentBounds().x, hidden->contentBounds().x, 1);
}

TEST_F(HintBarTest, ARefusalShowsForASecondAndChangesNothing) {
  buildBar();
  bar_->buyHint();
  // The reply's 3 hearts must be ignored: on a refusal the balance stays at 50 and hint 1 is still
  // the next one.
  answer({{"success", false}, {"hearts", 3}});
  EXPECT_TRUE(bar_->refusalShown());
  EXPECT_EQ(player().hearts(), 50);
  EXPECT_EQ(bar_->nextHint(), 1);
  EXPECT_FALSE(bar_->hintIsClicked());
  // The two advances stop 50 ms before and 50 ms after the restore time, which pins the moment the
  // refusal goes and the button returns.
  screen_.advance(HintBar::kRestoreMs - 50);
  EXPECT_TRUE(bar_->refusalShown());
  EXPECT_TRUE(greyedOut());
  screen_.advance(100);
  EXPECT_FALSE(bar_->refusalShown());
  EXPECT_TRUE(ready());
  bar_->buyHint();
  EXPECT_EQ(hintRequests().back()["id"], 1);
}

TEST_F(HintBarTest, AReplyWithoutAVerdictLeavesTheButtonGreyedOut) {
  // The first and third reply have no success field and the second has a string in it. None of
  // these is taken as a verdict, so even the hearts are not stored.
  for (const json& reply : {json::object(), json{{"success", "yes"}, {"hearts", 1}}, json{{"hearts", 1}}}) {
    SCOPED_TRACE(reply.dump());
    buildBar();
    bar_->buyHint();
    answer(reply);
    screen_.advance(3000);
    EXPECT_TRUE(greyedOut());
    EXPECT_FALSE(bar_->refusalShown());
    EXPECT_EQ(player().hearts(), 50);
    EXPECT_EQ(bar_->nextHint(), 1);
    bar_->removeHintPanels();
  }
}

TEST_F(HintBarTest, AReplyAfterTheRoundsEndOnlyStoresTheHearts) {
  buildBar();
  buyAndSucceed(40);
  screen_.advance(HintBar::kRestoreMs);
  bar_->buyHint();
  bar_->removeHintPanels();
  EXPECT_FALSE(bar_->exists());
  answer({{"success", true}, {"hearts", 33}});
  EXPECT_EQ(player().hearts(), 33);
  // Long enough for a restore still pending from the purchase to fire; it must not bring the group
  // back.
  screen_.advance(HintBar::kRestoreMs * 2);
  EXPECT_FALSE(bar_->exists());
  EXPECT_EQ(drawing_->count(), 0U);

  // Nor does a late reply touch the next round's bar.
  bar_->resetCounters();
  buildBar();
  bar_->buyHint();
  bar_->removeHintPanels();
  buildBar();
  // This answers the request sent by the removed bar. The hearts belong to the player and are
  // kept, but the new bar's counter, button and panels stay as built.
  answer({{"success", true}, {"hearts", 20}});
  EXPECT_EQ(player().hearts(), 20);
  EXPECT_EQ(bar_->nextHint(), 1);
  EXPECT_TRUE(ready());
  for (int hint = 1; hint <= 4; ++hint) EXPECT_FALSE(bar_->panelShown(hint));
}

TEST_F(HintBarTest, TheButtonComesBackOnlyWhileHintsAreAllowed) {
  const std::pair<const char*, std::function<void(HintBar&)>> stops[] = {
      {"right guess", [](HintBar& b) { b.greyOutHintButton(); }},
      {"a second left", [](HintBar& b) { b.disableHintButton(); }},
  };
  for (const auto& [name, stop] : stops) {
    SCOPED_TRACE(name);
    buildBar();
    bar_->buyHint();
    // Stopping between the request and the reply matters, since a successful reply would otherwise
    // bring the button back after kRestoreMs.
    stop(*bar_);
    answer({{"success", true}, {"hearts", 40}});
    screen_.advance(HintBar::kRestoreMs * 2);
    EXPECT_FALSE(ready());
    bar_->buyHint();
    EXPECT_EQ(hintRequests().size(), 1U);
    bar_->removeHintPanels();
    // The success moved the hint number on and left one request on record; both are reset so the
    // next pass can again expect exactly one.
    bar_->resetCounters();
    screen_.client().requests.clear();
  }
  // Disabled without a purchase: the button shows, but takes no taps.
  buildBar();
  bar_->disableHintButton();
  EXPECT_TRUE(hintButton()->visible());
  EXPECT_FALSE(hintButton()->enabled());
  EXPECT_FALSE(greyedOut());
}

TEST_F(HintBarTest, LongHeartCountsAreSmallerAndThirdPanelFollowsTheTimer) {
  for (const std::int64_t hearts : {1234, 12345}) {
    player().setHearts(hearts);
    timerRight_ = 900;
    buildBar();
    const engine::Text* count = findText(*bar_->hintGroup().lock(), std::to_string(hearts));
    ASSERT_NE(count, nullptr);
    EXPECT_FLOAT_EQ(count->style().size, hearts >= 10000 ? 35 : 42);
  }
  // The third panel starts 10 right of the timer's base.
  const engine::Text* third = findText(*bar_->hintGroup().lock(), "Forth Letter is C");
  ASSERT_NE(third, nullptr);
  // The timer's 900 plus 10 puts the start at 910, and the text's x lies another 190 further, at
  // 1100. Hint 3 was not bought here: its label is found because the walk includes hidden objects.
  EXPECT_FLOAT_EQ(third->x(), 910 + 380 / 2.f);
}

}  // namespace
}  // namespace varnolo::game::testing
