/*
 * Covers giving hearts to friends from tap to server reply. A tap passes a short guard, takes a
 * heart off the bar and joins the pending gifts, which later leave together as one request with a
 * count for each receiver. The reply brings a refill time, a reward and a heart total, which go to
 * the player state, the bar, the reward popup and the counter callback. Tests drive this by
 * tapping, advancing the clock and answering by hand, and one more test saves screenshots.
 */
#include "game/hearts/heart_gifting.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/text/text.hpp"
#include "game/account/player_state.hpp"
#include "game/hearts/heart_bar.hpp"
#include "game/menu/menu_fixture.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game::testing {
namespace {

using nlohmann::json;

constexpr std::string_view kEvent = "button_test_Sendheart";
constexpr double kGap = 300;  // taps this far apart each give a heart

class HeartGiftingTest : public ::testing::Test {
 protected:
  // The context is copied so that its audio can be replaced by the listening one. That has to
  // happen before the bar and the gifting are made, since both are built on the copy.
  explicit HeartGiftingTest(::varnolo::testing::TestGame::Options options = {})
      : screen_(std::move(options)),
        audio_(listening_, VARNOLO_RES_DIR),
        context_(std::make_unique<ScreenContext>(*screen_.context)),
        parent_(screen_.stage().add<engine::Group>().get()),
        rows_(screen_.stage().add<engine::Group>()) {
    context_->audio = &audio_;
    bar_ = std::make_unique<HeartBar>(*context_);
    makeGifting();
  }

  // Replaces the gifting with a new one, which starts with no pending gifts and no tap waiting.
  void makeGifting() {
    gifting_ = std::make_unique<HeartGifting>(*context_,
                                              [this](std::int64_t hearts) { counter_.push_back(hearts); });
  }
  void build(std::optional<std::int64_t> count, std::optional<std::int64_t> refill) {
    player().setGiftHeartsLeft(count);
    player().setHeartRefillSeconds(refill);
    // A bar that is already built refuses to be built again, so it is cleared first.
    bar_->clear();
    ASSERT_TRUE(bar_->createHeartBar(*parent_, 700, 60));
    // Starts hidden, so that a test can tell whether a tap brings the bar up.
    bar_->group()->setVisible(false);
  }
  void tap(const std::string& receiver) {
    gifting_->sendLoveBtn({receiver, rows_, {300, 400}, kEvent}, *bar_);
  }
  // One heart each, `kGap` apart.
  void give(const std::string& receiver, int times) {
    // The clock also moves on after the last tap: ten gifts take 3000 ms in all.
    for (int i = 0; i < times; ++i) {
      tap(receiver);
      screen_.advance(kGap);
    }
  }
  [[nodiscard]] PlayerState& player() { return screen_.net.state; }
  [[nodiscard]] std::vector<json> sent() const { return screen_.client().sentOn(routes::kSendHeart); }
  void answer(const json& reply) const { screen_.client().answer(routes::kSendHeart, reply); }
  // Adds up the hearts of all receivers; the map's size would give only the number of receivers.
  [[nodiscard]] std::int64_t pendingHearts() const {
    std::int64_t total = 0;
    for (const auto& [id, count] : gifting_->pending()) total += count;
    return total;
  }
  [[nodiscard]] const HeartBar::Record& record() const { return *bar_->heartBarTableUI(); }
  [[nodiscard]] std::size_t iconsShown() const {
    std::size_t shown = 0;
    for (const auto& heart : record().hearts) shown += heart.alive() ? 1 : 0;
    return shown;
  }
  [[nodiscard]] std::vector<std::string> popupTexts() const {
    std::vector<std::string> out;
    // Yields an empty list when the popup has no live group.
    if (auto group = gifting_->rewardPopup().group().lock()) {
      for (const auto& child : group->children()) {
        // Keeps just the texts, in display order, and skips any other children of the popup.
        if (dynamic_cast<const engine::Text*>(child.get()) != nullptr) out.push_back(child->label());
      }
    }
    return out;
  }

  ScreenFixture screen_;
  ListeningAudio listening_;
  AudioManager audio_;
  std::unique_ptr<ScreenContext> context_;
  engine::Group* parent_;
  engine::Handle<engine::Group> rows_;
  std::unique_ptr<HeartBar> bar_;
  std::unique_ptr<HeartGifting> gifting_;
  std::vector<std::int64_t> counter_;
};

TEST_F(HeartGiftingTest, OfTwoQuickTapsOnlyTheSecondGivesAHeart) {
  struct Case {
    double apart;
    std::int64_t hearts;
  };
  // Taps 100 ms apart leave one heart pending and 9 on the bar; 300 ms apart they leave two and 8.
  for (const Case c : {Case{100, 1}, Case{kGap, 2}}) {
    SCOPED_TRACE(c.apart);
    build(10, std::nullopt);
    // A new gifting, or the hearts pending from the previous case would be added to this one's.
    makeGifting();
    tap("friend");
    screen_.advance(c.apart);
    tap("friend");
    // The last tap has to get past its guard before its heart is counted.
    screen_.advance(HeartGifting::kTapGuardMs + 50);
    EXPECT_EQ(pendingHearts(), c.hearts);
    EXPECT_EQ(player().giftHeartsLeft(), 10 - c.hearts);
  }
}

TEST_F(HeartGiftingTest, TenGiftsGoAsOneRequestAndTheLastShowsTheRewardAndTheCountdown) {
  build(10, std::nullopt);
  give("friend", 10);
  // 3000 ms after the first tap, all ten gifts are still being held back.
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(gifting_->pending().at("friend"), 10);
  EXPECT_EQ(iconsShown(), 0U);
  // Giving the last heart stores -1, not 0, and as no refill time was stored, the full 300 s
  // begin.
  EXPECT_EQ(player().giftHeartsLeft(), -1);
  EXPECT_EQ(player().heartRefillSeconds(), 300);
  EXPECT_TRUE(record().noHeartsText->visible());
  EXPECT_TRUE(bar_->counting());
  // No reply has arrived yet, so the popup shows a reward of 10; a later test gets x20 once a
  // reply has named 20.
  EXPECT_EQ(popupTexts(),
            (std::vector<std::string>{"x10", "You got ", "10 hearts", " for sending out hearts"}));
  EXPECT_EQ(listening_.times("Sendheart1_button.mp3"), 10);
  EXPECT_EQ(
      std::count_if(screen_.net.game.firebase_.events().begin(), screen_.net.game.firebase_.events().end(),
                    [](const auto& e) { return e.name == kEvent; }),
      10);

  screen_.advance(HeartGifting::kBatchMs);
  // Fatal, because the request is indexed right after.
  ASSERT_EQ(sent().size(), 1U);
  EXPECT_EQ(sent()[0]["to"], (json{{"friend", 10}}));
  EXPECT_EQ(sent()[0]["from"], "player-1");
  EXPECT_EQ(sent()[0]["rid"], "m");
  EXPECT_TRUE(gifting_->pending().empty());
}

TEST_F(HeartGiftingTest, GiftsToTwoPlayersWithinASecondShareOneRequest) {
  build(10, std::nullopt);
  give("anna", 1);
  give("ben", 2);
  screen_.advance(HeartGifting::kBatchMs);
  ASSERT_EQ(sent().size(), 1U);
  // The second receiver was tapped twice but has a single entry with the count 2.
  EXPECT_EQ(sent()[0]["to"], (json{{"anna", 1}, {"ben", 2}}));
}

TEST_F(HeartGiftingTest, ATapWithNoGiftHeartLeftBlinksTheBoxAndSendsNothing) {
  // A stored 0 counts as nothing left, just like the -1 that the last gift stores.
  build(0, 100);
  tap("friend");
  screen_.advance(kGap);
  EXPECT_EQ(listening_.times("nohearts_notif.mp3"), 1);
  EXPECT_EQ(listening_.times("Sendheart1_button.mp3"), 0);
  EXPECT_TRUE(record().heartBarBlinking->visible());
  // Below full alpha means the blink is under way.
  EXPECT_LT(record().heartBarBlinking->alpha(), 1);
  EXPECT_FALSE(record().heartBox->visible());
  EXPECT_TRUE(record().noHeartsText->visible());
  // The helper hid the group, so it was this tap that showed it.
  EXPECT_TRUE(bar_->group()->visible());
  EXPECT_TRUE(gifting_->pending().empty());
  // Twice the batch time, so that a request sent late would be noticed as well.
  screen_.advance(2 * HeartGifting::kBatchMs);
  EXPECT_TRUE(sent().empty());
}

TEST_F(HeartGiftingTest, AReplyStoresItsTimeAndTotalsAndTheBarRefillsWhenItRunsOut) {
  build(5, std::nullopt);
  give("friend", 1);
  screen_.advance(HeartGifting::kBatchMs);
  // A negative or fractional time counts as the nearest whole number of its size.
  answer({{"reward", 20}, {"sec", -279.6}, {"hearts", {{"hearts", 55}}}, {"count", 3}});
  // -279.6 loses its sign and is rounded: 279.6 becomes 280.
  EXPECT_EQ(player().heartRefillSeconds(), 280);
  EXPECT_EQ(player().hearts(), 55);
  EXPECT_EQ(counter_, std::vector<std::int64_t>{55});
  EXPECT_EQ(gifting_->rewardValueHeart(), 20);
  EXPECT_TRUE(bar_->counting());

  // Of the 280 s, 279 pass without a refill. The countdown runs although 4 hearts are left, and
  // its text stays hidden because of them.
  screen_.advance(279 * HeartBar::kTickMs);
  EXPECT_EQ(player().giftHeartsLeft(), 4);
  EXPECT_FALSE(record().noHeartsText->visible());
  screen_.advance(HeartBar::kTickMs);
  EXPECT_EQ(player().giftHeartsLeft(), 10);
  EXPECT_EQ(iconsShown(), 10U);
  // The next gift takes its heart off the rebuilt bar.
  give("friend", 1);
  // The refill replaced the icons, so the gift must find the new ones: 10 - 1 = 9.
  EXPECT_EQ(iconsShown(), 9U);
}

// A number that no whole count holds reads as absent: the reply stores nothing of it.
TEST_F(HeartGiftingTest, NumbersTooLargeForACountAreNotStored) {
  build(5, 120);
  // The last value is only just too large: a signed 64-bit count ends near 9.22e18. The other two
  // are far out on either side.
  for (const double huge : {1e300, -1e300, 9.3e18}) {
    SCOPED_TRACE(huge);
    give("friend", 1);
    screen_.advance(HeartGifting::kBatchMs);
    // Read just before the answer, so that only the answer can make a difference.
    const auto refill = player().heartRefillSeconds();
    answer({{"reward", huge}, {"sec", huge}, {"hearts", {{"hearts", huge}}}});
    EXPECT_EQ(player().heartRefillSeconds(), refill);
    EXPECT_EQ(player().hearts(), std::nullopt);
    EXPECT_EQ(gifting_->rewardValueHeart(), std::nullopt);
    EXPECT_TRUE(counter_.empty());
  }
}

TEST_F(HeartGiftingTest, ARefusalKeepsTheTimeAndTheRewardAndTheLastGiftKeepsARunningRefill) {
  build(5, std::nullopt);
  give("friend", 1);
  screen_.advance(HeartGifting::kBatchMs);
  answer({{"reward", 20}, {"sec", 100}});
  // The first refusal carries a usable time and reward, which must be ignored because of its code.
  // The others are not objects at all.
  for (const json& refusal :
       {json{{"code", 500}, {"sec", 5}, {"reward", 1}}, json("refused"), json::array()}) {
    SCOPED_TRACE(refusal.dump());
    give("friend", 1);
    screen_.advance(HeartGifting::kBatchMs);
    // Taken anew for each refusal, as the countdown from 100 keeps running between them.
    const auto before = player().heartRefillSeconds();
    answer(refusal);
    EXPECT_EQ(player().heartRefillSeconds(), before);
    EXPECT_EQ(gifting_->rewardValueHeart(), 20);
  }
  EXPECT_TRUE(counter_.empty());

  // Four of the five hearts are gone, one before the first reply and one for each refusal, so this
  // is the last.
  give("friend", 1);
  EXPECT_EQ(player().giftHeartsLeft(), -1);
  // The refill under way goes on; the last gift does not start it over from 300 s.
  EXPECT_LT(player().heartRefillSeconds(), 100);
  EXPECT_GT(player().heartRefillSeconds(), 90);
  // The reward comes from the one accepted reply; the refusal that offered 1 has not replaced it.
  EXPECT_EQ(popupTexts().front(), "x20");
}

TEST_F(HeartGiftingTest, TheBarHidesFiveSecondsAfterTheLastTap) {
  build(10, std::nullopt);
  tap("friend");  // given after the guard, 200 ms on
  screen_.advance(3000);
  tap("friend");  // given at once
  // Stops 100 ms before the bar is due to hide. The 450 ms below then lead 350 ms into the fade,
  // where the bar is still visible but no longer whole.
  screen_.advance(HeartGifting::kHideBarMs - 100);
  auto& group = *bar_->group().lock();
  EXPECT_TRUE(group.visible());
  EXPECT_FLOAT_EQ(group.alpha(), 1);
  screen_.advance(450);
  EXPECT_TRUE(group.visible());
  EXPECT_LT(group.alpha(), 1);
  screen_.advance(HeartGifting::kFadeBarMs);
  EXPECT_FALSE(group.visible());
  // Alpha is back at 1 once the bar is hidden, so that it appears whole the next time.
  EXPECT_FLOAT_EQ(group.alpha(), 1);

  // A tap while the bar fades keeps it whole.
  tap("friend");
  screen_.advance(HeartGifting::kHideBarMs + 400);
  EXPECT_LT(group.alpha(), 1);
  tap("friend");
  EXPECT_FLOAT_EQ(group.alpha(), 1);
  // Time enough for the interrupted fade to have finished, had the tap not stopped it.
  screen_.advance(HeartGifting::kFadeBarMs);
  EXPECT_TRUE(group.visible());
}

TEST_F(HeartGiftingTest, ABatchIsSentAfterItsScreenWentAndItsReplyIsStored) {
  // The round's leaderboard goes while its bar stays; the menu takes its bar with it, and the next scene
  // brings a bar of its own.
  for (const bool barStays : {true, false}) {
    SCOPED_TRACE(barStays);
    build(10, std::nullopt);
    makeGifting();
    counter_.clear();
    give("friend", 1);
    // Destroyed with a gift still pending: 300 ms have passed and the batch has not been sent.
    gifting_.reset();
    if (!barStays) {
      bar_ = std::make_unique<HeartBar>(*context_);
      // Nine, because one of the ten hearts has just been given.
      player().setGiftHeartsLeft(9);
      ASSERT_TRUE(bar_->createHeartBar(*parent_, 700, 60));
    }
    // The second round adds to the requests of the first, so the growth is checked and not the
    // total.
    const auto before = sent().size();
    screen_.advance(HeartGifting::kBatchMs);
    ASSERT_EQ(sent().size(), before + 1);
    EXPECT_EQ(sent().back()["to"], (json{{"friend", 1}}));
    answer({{"reward", 20}, {"sec", 42}, {"hearts", {{"hearts", 7}}}});
    EXPECT_EQ(player().heartRefillSeconds(), 42);
    EXPECT_EQ(player().hearts(), 7);
    // The callback belonged to the gifting that is gone, so the total goes to the player state
    // alone.
    EXPECT_TRUE(counter_.empty());
    // The reply starts a countdown on the bar the gift was made from; a bar that has taken its
    // place is left alone.
    EXPECT_EQ(bar_->counting(), barStays);
    makeGifting();
  }
}

// The bar and the reward as the player sees them, left as screenshots in the build's shots folder.
class HeartLook : public HeartGiftingTest {
 protected:
  // Drawing is switched on through the fixture's options, as the pictures need real frames. The
  // folder is created first because the files are written straight into it.
  HeartLook() : HeartGiftingTest({.draws = true}) {
    std::filesystem::create_directories(VARNOLO_SHOTS_DIR);
    auto paper =
        std::make_shared<engine::RectShape>(context_->view(), engine::ShapeStyle{{0.96f, 0.92f, 0.84f, 1}});
    paper->setPosition(context_->view().width / 2, context_->view().height / 2);
    // Inserted at the bottom, so that the sheet lies behind the bar and the popup.
    screen_.stage().insertAt(0, paper);
  }
  // Renders a frame first, so that the picture shows the current state. Only the writing is
  // checked; the image itself is compared with nothing.
  void shot(const std::string& file) {
    screen_.engine().render(true);
    EXPECT_TRUE(screen_.net.game.images().writePng(screen_.engine().screenshot(),
                                                   std::filesystem::path(VARNOLO_SHOTS_DIR) / file));
  }
};

TEST_F(HeartLook, TheBarWhileGivingTheRewardAndTheCountdown) {
  build(10, std::nullopt);
  give("friend", 3);
  shot("hearts-bar-seven-left.png");
  // Seven more after the first three use up all ten hearts, which brings up the reward.
  give("friend", 7);
  screen_.advance(500);
  shot("hearts-reward.png");
  // Waits until the popup's display time is over, so that the last picture can show the countdown.
  screen_.advance(RewardPopup::kShownMs);
  // A tap with none left shows the countdown and blinks the box.
  give("friend", 1);
  shot("hearts-countdown.png");
}

}  // namespace
}  // namespace varnolo::game::testing
