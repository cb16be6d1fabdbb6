#include "game/hearts/reward_video_button.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/account/player_state.hpp"
#include "game/foundation/preferences.hpp"
#include "game/foundation/system_events.hpp"
#include "game/hearts/reward_popup.hpp"
#include "game/round/screen_fixture.hpp"
#include "platform/standin/local_rewarded_video.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;
using testing::ScreenFixture;

// The button over a joined fake server, with the local stand-in as the advertising SDK and a video screen
// that the test ends by hand.
class RewardVideoButtonTest : public ::testing::Test {
 protected:
  explicit RewardVideoButtonTest(bool simulator = false, bool draws = false)
      : video_([this](platform::VideoEnded ended) {
          ended_ = std::move(ended);
          ++plays_;
        }),
        screen_(options(simulator, draws)) {
    // Both turns are taken here so that a video is ready before the test's first press.
    video_.poll();  // started: the first video loads
    video_.poll();
  }
  ::varnolo::testing::TestGame::Options options(bool simulator, bool draws) {
    ::varnolo::testing::TestGame::Options o;
    o.draws = draws;
    o.settings.simulator = simulator;
    o.ads = &video_;
    return o;
  }

  // Builds the button with `cooldown` stored (nothing: none stored yet); a second build replaces the first.
  RewardVideoButton& build(std::optional<double> cooldown) {
    // With no value the store is left as it is, so a build "without a stored cooldown" works only
    // before anything else has written one.
    if (cooldown) player().setRewardVideoSeconds(*cooldown);
    if (!button_) button_ = std::make_unique<RewardVideoButton>(*screen_.context);
    button_->rewardButtonUI(screen_.stage(), 1720, 86);
    return *button_;
  }
  void advance(double ms) {
    screen_.advance(ms);
    video_.poll();
  }
  // A press and release at the middle of the button, through the touch router.
  void press() {
    const auto button = button_->parts().rewardBtn.lock();
    // An ASSERT leaves just this helper, not the test that called it; the test goes on with its
    // next line.
    ASSERT_TRUE(button);
    // A button without a drawn width has no middle to hit, so the press would miss it and later
    // checks would fail for a misleading reason.
    ASSERT_GT(button->width(), 0) << "the button's frames are drawn";
    const Rect box = button->contentBounds();
    const Vec2 at{box.x + box.width / 2, box.y + box.height / 2};
    screen_.engine().touches().touch(engine::TouchEvent::Phase::Began, at);
    screen_.engine().touches().touch(engine::TouchEvent::Phase::Ended, at);
  }
  // Pressed, and the video ended by the player.
  void watch(bool toTheEnd) {
    press();
    ASSERT_TRUE(ended_) << "no video played";
    // Taken out of the member before the call, so that a video started from within the callback
    // can store its own in ended_.
    auto ended = std::move(ended_);
    ended(toTheEnd);
    video_.poll();
  }

  // This and coolingDown() ask for opposite states of the same six parts, so a button that has
  // switched only some of them is neither.
  [[nodiscard]] bool available() const {
    const auto& p = button_->parts();
    return p.rewardBtn->enabled() && p.rewardAmount->visible() && p.rewardAmount->text() == "x50" &&
           p.rewardHeart->visible() && p.freeHearts->visible() && !p.nextRewardTxt->visible() &&
           !p.nextRewardTimer->visible();
  }
  [[nodiscard]] bool coolingDown() const {
    const auto& p = button_->parts();
    return !p.rewardBtn->enabled() && !p.rewardAmount->visible() && !p.rewardHeart->visible() &&
           !p.freeHearts->visible() && p.nextRewardTxt->visible() && p.nextRewardTimer->visible();
  }
  [[nodiscard]] std::string timer() const { return button_->parts().nextRewardTimer->text(); }
  [[nodiscard]] std::size_t claims() const {
    return screen_.client().sentOn(routes::kGiveVideoReward).size();
  }
  // Empty means that no mark was ever saved, which differs from a saved 0. A 1 stands for a
  // watched video that is still to be claimed.
  [[nodiscard]] std::optional<json> adWatched() const {
    return screen_.net.game.game().preferences().value(preference_keys::kAdWatched);
  }
  // Suspending disconnects the game unless a video has taken the hook away, so the connection
  // afterwards tells whether the hook is in place.
  void suspend() const { screen_.net.game.game().systemEvents()->handle(platform::AppEvent::Suspend); }
  [[nodiscard]] Game& game() const { return screen_.net.game.game(); }
  [[nodiscard]] PlayerState& player() { return screen_.net.state; }

  // The order of these members matters: the callback given to video_ writes ended_ and plays_,
  // options() hands the address of video_ to the game inside screen_, and button_ uses the
  // screen's context, so it is destroyed first.
  platform::VideoEnded ended_;
  int plays_ = 0;
  platform::LocalRewardedVideo video_;  // outlives the game, as a device does
  ScreenFixture screen_;
  std::unique_ptr<RewardVideoButton> button_;
};

TEST_F(RewardVideoButtonTest, TheStoredCooldownSetsTheButtonAndItsCountdown) {
  struct Case {
    std::optional<double> stored;
    double availableAfterS;  // 0: at once
    std::optional<std::string> afterOneSecond;
  };
  // The case without a stored value has to stay first, because each later build writes the store
  // and nothing removes the value again.
  const std::vector<Case> cases = {
      {std::nullopt, 1800, "29:59"},  // none stored yet counts as a full cooldown
      {1800, 1800, "29:59"},         {0, 0, std::nullopt}, {0.4, 0, std::nullopt},  // rounded down
      {65.5, 65, "01:04"},    // the fraction ends with the whole second before it
      {3700, 3700, "61:39"},  // past an hour the minutes go on
  };
  // One world for all: each case builds the button anew over its stored value.
  for (const auto& c : cases) {
    const std::string name = c.stored ? std::to_string(*c.stored) : "none";
    auto& button = build(c.stored);
    if (c.availableAfterS == 0) {
      EXPECT_TRUE(available()) << name;
      continue;
    }
    EXPECT_TRUE(coolingDown()) << name;
    advance(RewardVideoButton::kTickMs);
    // One tick is gone: 65.5 is rounded down to 65, and the 64 seconds left read 01:04. Likewise
    // 3700 leaves 3699, which is 61 * 60 + 39.
    EXPECT_EQ(timer(), c.afterOneSecond) << name;
    // Together with the tick above this makes availableAfterS - 1 ticks: for 65 it is 1 + 63 = 64,
    // so one second remains.
    advance((c.availableAfterS - 2) * RewardVideoButton::kTickMs);
    EXPECT_TRUE(coolingDown()) << name << " one second before its end, " << timer();
    advance(RewardVideoButton::kTickMs);
    EXPECT_TRUE(available()) << name;
    button.clearTimer();
  }
}

TEST_F(RewardVideoButtonTest, ACooldownOfAnyLengthCountsDown) {
  // Taking one second from either value as a double changes nothing, and neither fits a 64-bit
  // integer, so a plain conversion would not give a countdown.
  for (const double stored : {1e300, std::numeric_limits<double>::infinity()}) {
    auto& button = build(stored);
    EXPECT_TRUE(coolingDown()) << stored;
    advance(RewardVideoButton::kTickMs);
    EXPECT_TRUE(coolingDown()) << stored;
    // Only the seconds are compared; they come out the same for both values.
    EXPECT_TRUE(timer().ends_with(":40")) << stored << ": " << timer();
    // The countdown is still running here and must stop before the next value is built over the
    // same button.
    button.clearTimer();
  }
}

TEST_F(RewardVideoButtonTest, AWatchedVideoIsClaimedAndPaysFiftyHeartsOnce) {
  build(0);
  game().backToExit = true;
  press();
  // The back key is taken for as long as the video plays.
  EXPECT_FALSE(game().backToExit);
  EXPECT_EQ(plays_, 1);
  suspend();  // while the video plays: the game stays connected
  EXPECT_TRUE(screen_.context->network.isConnected());

  auto ended = std::move(ended_);
  ended(true);
  EXPECT_EQ(claims(), 0U) << "the SDK reports on the loop's next turn";
  video_.poll();
  ASSERT_EQ(claims(), 1U);
  const json body = screen_.client().sentOn(routes::kGiveVideoReward)[0];
  EXPECT_EQ(body["uid"], "player-1");
  EXPECT_EQ(body["from"], "player-1");
  EXPECT_TRUE(available()) << "nothing changes before the reply";

  screen_.client().answer(routes::kGiveVideoReward, {{"sec", 1800}});
  EXPECT_TRUE(coolingDown());
  // No tick has passed since the reply, so the whole cooldown shows: 1800 / 60 = 30 minutes and no
  // seconds.
  EXPECT_EQ(timer(), "30:00");
  EXPECT_EQ(player().rewardVideoSeconds(), 1800);
  EXPECT_EQ(adWatched(), json(0));
  EXPECT_TRUE(button_->rewardPopup().showing());
  EXPECT_TRUE(game().backToExit);
  EXPECT_EQ(claims(), 1U) << "the closing after the reward claims nothing";

  suspend();  // the disconnecting hook is back
  EXPECT_FALSE(screen_.context->network.isConnected());
}

TEST_F(RewardVideoButtonTest, ARefusedClaimShowsNoRewardAndKeepsTheVideoForLater) {
  // A code of 500 refuses even when a cooldown comes with it, and so does a reply that is not an
  // object. An empty object, in contrast, pays, as the next test shows.
  for (const json& reply : {json{{"code", 500}}, json{{"code", 500}, {"sec", 1800}}, json("refused"),
                            json(nullptr), json::array()}) {
    build(0);
    // The mark is set by hand, so that reward() can be tried without playing a video.
    game().preferences().save(preference_keys::kAdWatched, 1);
    button_->reward();
    ASSERT_EQ(claims(), 1U);
    screen_.client().answer(routes::kGiveVideoReward, reply);
    EXPECT_TRUE(available()) << reply;
    EXPECT_FALSE(button_->rewardPopup().showing()) << reply;
    // The mark has to outlive the refusal; a 0 here would lose the player a video already watched.
    EXPECT_EQ(adWatched(), json(1)) << reply;
    EXPECT_EQ(player().rewardVideoSeconds(), 0) << reply;
    // claims() counts all recorded requests, so they are dropped for the next round to find
    // exactly one again.
    screen_.client().requests.clear();
  }
}

TEST_F(RewardVideoButtonTest, AReplyWithoutACooldownPaysAndLeavesTheButtonAvailable) {
  build(0);
  button_->reward();
  // Neither a code nor a cooldown is named: the hearts are paid and no countdown begins.
  screen_.client().answer(routes::kGiveVideoReward, json::object());
  EXPECT_TRUE(available());
  EXPECT_TRUE(button_->rewardPopup().showing());
  EXPECT_EQ(adWatched(), json(0));
}

TEST_F(RewardVideoButtonTest, AVideoWatchedOfflineWaitsForTheNextClaim) {
  build(0);
  screen_.context->network.justDisconnect();
  watch(true);
  EXPECT_EQ(claims(), 0U);
  // The claim could not be sent, so the mark of 1 is what is left of the watched video.
  EXPECT_EQ(adWatched(), json(1));
  EXPECT_TRUE(game().backToExit);
  EXPECT_FALSE(button_->reward()) << "nothing while not connected";
}

TEST_F(RewardVideoButtonTest, AVideoClosedEarlyPaysNothingAndGivesTheBackKeyAndTheHookBack) {
  build(0);
  watch(false);
  EXPECT_EQ(claims(), 0U);
  EXPECT_FALSE(adWatched());
  EXPECT_TRUE(available());
  EXPECT_TRUE(game().backToExit);
  suspend();
  EXPECT_FALSE(screen_.context->network.isConnected());
}

TEST_F(RewardVideoButtonTest, WithoutAVideoTheNoticeOpensAndTheHookComesBack) {
  build(0);
  watch(false);  // the next video is loaded only when one is asked for and none is ready
  // No video is ready for this second press, so plays_ stays at the 1 from watch() above.
  press();
  EXPECT_EQ(plays_, 1);
  ASSERT_NE(button_->noVideoNotice(), nullptr);
  // The open notice keeps the back key, while the hook is back at once because no video is
  // playing.
  EXPECT_FALSE(game().backToExit);
  suspend();
  EXPECT_FALSE(screen_.context->network.isConnected());
  video_.poll();
  EXPECT_TRUE(video_.isLoaded()) << "the request without a video loaded the next one";
}

TEST_F(RewardVideoButtonTest, ALateReplyStillSettlesTheStore) {
  build(0);
  game().preferences().save(preference_keys::kAdWatched, 1);
  button_->reward();
  button_.reset();
  // The button is gone by now, so whatever handles this reply may use the game's store and the
  // player's state but none of the button's parts.
  screen_.client().answer(routes::kGiveVideoReward, {{"sec", 1800}});
  EXPECT_EQ(adWatched(), json(0)) << "the server paid: the video is not claimed again";
  EXPECT_EQ(player().rewardVideoSeconds(), 1800);
}

class RewardVideoButtonOnTheSimulatorTest : public RewardVideoButtonTest {
 protected:
  RewardVideoButtonOnTheSimulatorTest() : RewardVideoButtonTest(true) {}
};

TEST_F(RewardVideoButtonOnTheSimulatorTest, APressCountsAsAVideoWatchedToTheEnd) {
  build(0);
  press();
  EXPECT_EQ(plays_, 0);
  EXPECT_EQ(claims(), 1U);
}

class RewardVideoButtonDrawnTest : public RewardVideoButtonTest {
 protected:
  RewardVideoButtonDrawnTest() : RewardVideoButtonTest(false, true) {
    std::filesystem::create_directories(VARNOLO_SHOTS_DIR);
  }
  // Feeds a one-line script to the script driver, which draws the screen and passes the picture to
  // the callback; the callback writes it as a PNG and returns whether that worked.
  void shot(const std::string& file) {
    ::varnolo::testing::TestGame::VirtualLoop loop(screen_.net.game);
    std::ostringstream dump;
    std::ostringstream errors;
    tools::ScriptDriver driver(
        screen_.engine(), loop,
        [this](const Bitmap& picture, const std::string& name) {
          return screen_.net.game.images().writePng(picture, std::filesystem::path(VARNOLO_SHOTS_DIR) / name);
        },
        dump);
    std::istringstream in("shot " + file + "\n");
    ASSERT_TRUE(driver.runAll(in, "reward-video", errors)) << errors.str();
  }
  // Whether every shown text and the heart lie on the button's face.
  [[nodiscard]] bool shownPartsOnTheButton() const {
    const auto& p = button_->parts();
    const Rect face = p.rewardBtn->contentBounds();
    // A hidden part passes, so one check serves both looks. Touching the edge of the face still
    // counts as inside.
    const auto inside = [&face](const engine::DisplayObject& part) {
      const Rect box = part.contentBounds();
      return !part.visible() ||
             (box.x >= face.x && box.y >= face.y && box.x + box.width <= face.x + face.width &&
              box.y + box.height <= face.y + face.height);
    };
    return inside(*p.rewardHeart.get()) && inside(*p.rewardAmount.get()) && inside(*p.freeHearts.get()) &&
           inside(*p.nextRewardTxt.get()) && inside(*p.nextRewardTimer.get());
  }
};

TEST_F(RewardVideoButtonDrawnTest, BothLooksFitOnTheButton) {
  build(0);
  EXPECT_TRUE(shownPartsOnTheButton());
  shot("reward-video-available.png");
  build(1800);
  EXPECT_TRUE(shownPartsOnTheButton());
  shot("reward-video-cooling-down.png");
}

}  // namespace
}  // namespace varnolo::game
