#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/account/player_state.hpp"
#include "game/dialogs/frame_shop.hpp"
#include "game/dialogs/pop_up.hpp"
#include "game/round/round_scene.hpp"
#include "game/scene_names.hpp"
#include "support/local_server_journey.hpp"

namespace varnolo {
namespace {

// Real seconds: short rounds, so that a guest reaches a leaderboard and the round after it soon.
constexpr double kRoundSeconds = 10;
constexpr double kCountdownSeconds = 14;
// The not-guessed banner covers the leaderboard this long after the round's end.
constexpr int kAfterBannerMs = 6000;
// How long the guest waits before typing the name, once the next drawing has started.
constexpr int kQuietWhileTypingMs = 25000;

// Dialogs opened over a round, over real loopback sockets against the local server: they belong to the round
// scene, not to the leaderboard that opened them, so they stay until the player closes them or their flow
// ends, also when the next drawing starts meanwhile.
class RoundDialogsJourney : public testing::LocalServerJourney {
 protected:
  RoundDialogsJourney()
      : LocalServerJourney(
            {.folderPrefix = "varnolo-round-dialogs",
             .seed = 23,
             .round = {.roundSeconds = kRoundSeconds, .countdownSeconds = kCountdownSeconds, .bots = 1},
             .localSignIn = true}) {}

  static bool onLeaderboard(Device& who) {
    auto* round = who.round();
    return round != nullptr && round->leaderboard() != nullptr;
  }
  // Into a round, and on to its leaderboard once the banner over it has gone.
  void toLeaderboard(Device& who) {
    play(who, "wait Playup\nsleep 2500\ntap Playup\nwait timerbase\n");
    ASSERT_TRUE(runUntil([&] { return onLeaderboard(who); }, 2 * (kRoundSeconds + kCountdownSeconds) + 10));
    play(who, fmt::format("sleep {}\n", kAfterBannerMs));
  }
  static std::string tapOn(const engine::DisplayObject& object) {
    const Rect box = object.contentBounds();
    return fmt::format("tap {:.0f} {:.0f}\n", box.x + box.width / 2, box.y + box.height / 2);
  }
  [[nodiscard]] const server::Player* stored(Device& who) const {
    return server().rules().players().find(who.player().localId().value_or(""));
  }
};

TEST_F(RoundDialogsJourney, AGuestSigningUpAtTheLeaderboardFinishesAfterTheNextRoundBegan) {
  Device& a = device();
  restart(a, true);
  // Plays on beside the guest: its round shows when the next drawing has started (the guest's own round
  // hears nothing while the sign-in flow holds the listener set).
  Device& b = device();
  play(b, "wait Playup\nsleep 2500\ntap Playup\nwait timerbase\n");
  toLeaderboard(a);
  ASSERT_TRUE(onLeaderboard(b));

  play(a, "tap loginsignup\nwait loginfbup\ntap loginfbup\nwait Sign in with a local account\ntap " +
              std::string(kAda) + "\nwait chooseusernametxt\n");
  ASSERT_TRUE(runUntil([&] { return !onLeaderboard(b); }, kCountdownSeconds + 10));
  // The guest's round hears nothing while the flow holds the listener set: a silence of more than twenty
  // seconds must not take the dialog away either.
  play(a, fmt::format("sleep {}\nshot round-sign-in-after-next-drawing.png\n", kQuietWhileTypingMs) +
              chooseName("Late_Signer") + "wait Playup\nwait Late_Signer\n");
  EXPECT_EQ(a.game->engine().scenes().currentName(), game::scene_names::kMainMenu);
  EXPECT_EQ(a.round(), nullptr);
  EXPECT_EQ(a.player().userName(), "Late_Signer");
}

TEST_F(RoundDialogsJourney, TheShopOpenedAtTheLeaderboardOutlivesItAndItsPurchaseCounts) {
  Device& a = device();
  restart(a, true);
  toLeaderboard(a);
  const auto* scene = a.round();
  play(a, "tap hearts\nwait frametxt\n");
  ASSERT_TRUE(runUntil([&] { return !onLeaderboard(a); }, kCountdownSeconds + 10));
  play(a, "sleep 1500\nshot round-shop-after-next-drawing.png\n");
  ASSERT_EQ(a.round(), scene);
  ASSERT_TRUE(shows(a, "frametxt"));

  game::PopUp* shop = scene->shopDialog();
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->frameShop(), nullptr);
  const auto& cell = shop->frameShop()->cells().at(1);
  const std::int64_t hearts = a.player().hearts().value_or(0);
  ASSERT_LE(cell.frame.cost, hearts);
  play(a, tapOn(*cell.buyBtn.lock()) + "wait yesup\ntap yesup\nsleep 1500\nshot round-shop-bought.png\n");
  const auto owned = a.player().ownedFrames().value_or(std::vector<std::int64_t>{});
  EXPECT_NE(std::find(owned.begin(), owned.end(), 2), owned.end());
  EXPECT_EQ(a.player().currentFrame(), 2);
  EXPECT_EQ(a.player().hearts(), hearts - cell.frame.cost);
  ASSERT_TRUE(runUntil(
      [&] {
        const auto* player = stored(a);
        return player != nullptr && player->currentFrame == 2 &&
               std::find(player->frames.begin(), player->frames.end(), 2) != player->frames.end();
      },
      5));
  EXPECT_EQ(stored(a)->hearts, hearts - cell.frame.cost);

  play(a, "tap closeup\nsleep 500\n");
  EXPECT_FALSE(shows(a, "frametxt"));
  EXPECT_EQ(a.round(), scene);
}

TEST_F(RoundDialogsJourney, AGuestSigningUpFromTheFriendsPanelLandsOnTheMenu) {
  Device& a = device();
  restart(a, true);
  play(a,
       "wait Playup\nsleep 2500\ntap Playup\nwait "
       "friendsbuttonopenup\nsleep 800\ntap friendsbuttonopenup\n"
       "wait loginsignyellowup\nsleep 600\ntap loginsignyellowup\nwait "
       "loginfbup\ntap loginfbup\n"
       "wait Sign in with a local account\ntap " +
           std::string(kBruno) + "\n" + chooseName("Panel_Signer") + "wait Playup\nwait Panel_Signer\n");
  EXPECT_EQ(a.game->engine().scenes().currentName(), game::scene_names::kMainMenu);
  EXPECT_EQ(a.round(), nullptr);
  EXPECT_EQ(a.player().userName(), "Panel_Signer");
}

}  // namespace
}  // namespace varnolo
