#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/dialogs/frame_shop.hpp"
#include "game/dialogs/pop_up.hpp"
#include "game/foundation/preferences.hpp"
#include "game/hearts/heart_bar.hpp"
#include "game/menu/main_menu_scene.hpp"
#include "game/menu/menu_pages.hpp"
#include "game/menu/top_guessers_page.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/server_link.hpp"
#include "game/scene_names.hpp"
#include "support/local_server_journey.hpp"

namespace varnolo {
namespace {

// Hearts on the menu, over real loopback sockets against the local server whose clock moves with the games':
// gifts to a top guesser in one batch with the reward and the refill, the frame shop, and rewarded videos
// (the local stand-in), one of them watched while the connection is gone.
class HeartsJourney : public testing::LocalServerJourney {
 protected:
  explicit HeartsJourney(server::RoundOptions round = {.roundSeconds = 40, .countdownSeconds = 10, .bots = 0})
      : LocalServerJourney(
            {.folderPrefix = "varnolo-hearts", .seed = 17, .round = round, .virtualServerClock = true}) {}

  static game::MainMenuScene* menu(Device& who) {
    return dynamic_cast<game::MainMenuScene*>(
        who.game->engine().scenes().find(std::string(game::scene_names::kMainMenu)));
  }
  static std::string idOf(Device& who) { return who.player().localId().value_or(""); }
  static std::int64_t hearts(Device& who) { return who.player().hearts().value_or(-1); }
  // A tap at the centre of what `object` covers on screen.
  static std::string tapOn(const engine::DisplayObject& object) {
    const Rect box = object.contentBounds();
    return fmt::format("tap {:.0f} {:.0f}\n", box.x + box.width / 2, box.y + box.height / 2);
  }
  [[nodiscard]] const server::Player* stored(Device& who) const {
    return server().rules().players().find(idOf(who));
  }
};

TEST_F(HeartsJourney, GiftsGoOutInOneBatchPayTheRewardAndRefill) {
  Device& a = device(true);
  Device& b = device(true);
  play(a, "wait Playup\nsleep 1000\n");
  play(b, "wait Playup\nsleep 1000\n");
  // Ada's top guessers include Bruno once the menu has fetched the leaderboard file again (every 30 s).
  ASSERT_TRUE(runUntil(
      [&] {
        const auto& rows = a.player().topGuessers();
        return std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.userId == idOf(b); });
      },
      40));
  play(a,
       "sleep 1500\ndrag 500 500 1100 500\nsleep 800\nwait heartbuttonbigup\nshot hearts-top-guessers.png\n");

  const std::int64_t brunoBefore = hearts(b);
  const std::int64_t adaBefore = hearts(a);
  std::string taps;
  for (int i = 0; i < 10; ++i) taps += "tap heartbuttonbigup\nsleep 300\n";
  play(a, taps);
  // The tenth gift: none left, and the batch not sent yet.
  EXPECT_EQ(a.player().giftHeartsLeft(), -1);
  EXPECT_EQ(hearts(b), brunoBefore);
  // A second on, the batch has gone and its reply restarted the refill countdown, shown under the pop-up.
  play(a, "sleep 1500\nwait x10\nshot hearts-reward.png\n");
  const auto* bar = menu(a)->heartBar()->heartBarTableUI();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->noHeartsText.lock()->text().starts_with("Refreshes in 4m 5"))
      << bar->noHeartsText.lock()->text();
  ASSERT_TRUE(runUntil([&] { return hearts(b) == brunoBefore + 10; }, 5));
  EXPECT_EQ(stored(b)->hearts, brunoBefore + 10);
  EXPECT_EQ(stored(b)->heartsReceived, 10);
  ASSERT_TRUE(runUntil([&] { return hearts(a) == adaBefore + 10; }, 5)) << "the reward for giving them all";
  // The pop-up goes after five seconds, and the bar with it, five seconds after the last tap.
  play(a, "sleep 6000\nshot hearts-after-reward.png\n");

  // Five minutes on, the gift hearts are back, here and on the server.
  fastForward(300);
  play(a, "sleep 1000\n");
  EXPECT_EQ(a.player().giftHeartsLeft(), game::HeartBar::kFullHearts);
  play(a, "tap heartbuttonbigup\nsleep 1600\nshot hearts-after-refill.png\n");
  ASSERT_TRUE(runUntil([&] { return hearts(b) == brunoBefore + 11; }, 5));
}

// Hearts given from a row of the round's leaderboard: a countdown long enough to reach the rows once the
// word-not-guessed banner over them has gone.
class LeaderboardHeartsJourney : public HeartsJourney {
 protected:
  static constexpr double kRoundSeconds = 20;
  static constexpr double kCountdownSeconds = 40;
  LeaderboardHeartsJourney()
      : HeartsJourney({.roundSeconds = kRoundSeconds, .countdownSeconds = kCountdownSeconds, .bots = 0}) {}
};

TEST_F(LeaderboardHeartsJourney, HeartsFromARankingRowReachThePlayerOnTheServerInOneBatch) {
  Device& a = device(true);
  Device& b = device();
  play(a, "wait Playup\nsleep 800\ntap Playup\nwait timerbase\n");
  play(b, "wait Playup\nsleep 800\ntap Playup\nwait timerbase\n");
  // Bruno guesses the word, so that he has a row on Ada's leaderboard.
  ASSERT_TRUE(runUntil([&] { return guessing(b); }, kRoundSeconds + kCountdownSeconds + 10));
  play(b, "sleep 1500\ntap guesstab\nsleep 400\n" + typing(b.round()->ui().answerString) +
              "tap guessup\nsleep 1200\n");
  ASSERT_TRUE(b.round()->roundGuessed());
  ASSERT_TRUE(runUntil([&] { return a.round() != nullptr && a.round()->leaderboard() != nullptr; },
                       kRoundSeconds + 5));
  play(a, "sleep 6000\nwait heartbuttonbigup\n");

  const server::Player adaBefore = *stored(a);
  const server::Player brunoBefore = *stored(b);
  play(a,
       "tap heartbuttonbigup\nsleep 300\ntap heartbuttonbigup\nsleep 300\nshot hearts-leaderboard-row.png\n");
  EXPECT_EQ(stored(b)->heartsReceived, brunoBefore.heartsReceived)
      << "a batch waits a second after the last tap";
  ASSERT_TRUE(runUntil([&] { return stored(b)->heartsReceived != brunoBefore.heartsReceived; }, 5));
  EXPECT_EQ(stored(b)->heartsReceived, brunoBefore.heartsReceived + 2);
  EXPECT_EQ(stored(b)->hearts, brunoBefore.hearts + 2);
  EXPECT_EQ(stored(a)->heartsSent, adaBefore.heartsSent + 2);
  EXPECT_EQ(stored(a)->giftHearts, adaBefore.giftHearts - 2);
  EXPECT_EQ(a.player().giftHeartsLeft(), adaBefore.giftHearts - 2);
}

TEST_F(HeartsJourney, AFrameIsBoughtRefusedAndSelected) {
  Device& a = device(true);
  play(a, "wait Playup\nsleep 1000\ntap Shopup\nwait frametxt\nsleep 600\nshot shop-open.png\n");
  auto* shop = menu(a) != nullptr ? menu(a)->popUp() : nullptr;
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(shop->frameShop(), nullptr);
  const auto& cells = shop->frameShop()->cells();
  ASSERT_EQ(cells.size(), 8U);
  const std::int64_t before = hearts(a);
  const std::int64_t price = cells[1].frame.cost;
  ASSERT_LE(price, before);

  // Frame 2: bought and in use.
  play(a, tapOn(*cells[1].buyBtn.lock()) +
              "wait yesup\nsleep 300\nshot shop-confirm.png\ntap yesup\nsleep 1500\n" +
              "shot shop-bought.png\n");
  EXPECT_EQ(hearts(a), before - price);
  EXPECT_TRUE(cells[1].owned);
  EXPECT_EQ(a.player().currentFrame(), 2);
  EXPECT_EQ(a.game->game().preferences().value(game::preference_keys::kSelectedFrame), nlohmann::json(2));

  // Frame 8 costs more than what is left: refused, the notice, and the frame still for sale.
  ASSERT_GT(cells[7].frame.cost, hearts(a));
  play(a, tapOn(*cells[7].buyBtn.lock()) + "wait yesup\ntap yesup\nwait okayup\nsleep 300\n" +
              "shot shop-not-enough-hearts.png\ntap okayup\nsleep 600\n");
  EXPECT_FALSE(cells[7].owned);
  EXPECT_TRUE(cells[7].buyBtn.lock()->visible());
  EXPECT_EQ(hearts(a), before - price);

  // Back to the first frame.
  play(a, tapOn(*cells[0].selectBtn.lock()) + "sleep 1000\nshot shop-selected.png\n");
  EXPECT_EQ(a.player().currentFrame(), 1);
  ASSERT_TRUE(runUntil([&] { return stored(a)->currentFrame == 1; }, 5));
  play(a, "tap closeup\nsleep 800\nshot shop-closed-menu.png\n");
}

TEST_F(HeartsJourney, AVideoPaysOnceCoolsDownAndOneWatchedOfflineIsClaimedLater) {
  Device& a = device(true);
  play(a,
       "wait Playup\nsleep 1000\nwait Free Hearts\nshot video-available.png\ntap rewardedadsup\n"
       "wait Stand-in video\nsleep 1500\nshot video-playing.png\n");
  const std::int64_t before = hearts(a);
  play(a, "sleep 5000\nwait x50\nshot video-reward.png\n");
  ASSERT_TRUE(runUntil([&] { return stored(a)->hearts == before + 50; }, 5));
  play(a, "sleep 5500\nwait Next Reward\nshot video-cooldown.png\ntap rewardedadsup\nsleep 1000\n");
  EXPECT_FALSE(a.videoScreen->showing()) << "the button waits for its cooldown";
  EXPECT_EQ(stored(a)->hearts, before + 50);

  // A second player loses the connection while the video plays (nothing reconnects it on the menu): the
  // watched video waits in the preferences, and the game's next start claims it.
  Device& b = device(true);
  play(b, "wait Playup\nsleep 1000\nwait Free Hearts\ntap rewardedadsup\nwait Stand-in video\nsleep 2000\n");
  const std::int64_t brunoBefore = stored(b)->hearts;
  b.game->link()->facade().justDisconnect();
  ASSERT_TRUE(runUntil([&] { return !b.videoScreen->showing(); }, 5));
  play(b, "sleep 500\nshot video-watched-offline.png\n");
  EXPECT_EQ(b.game->game().preferences().value(game::preference_keys::kAdWatched), nlohmann::json(1));
  EXPECT_EQ(stored(b)->hearts, brunoBefore);
  restart(b, true);
  play(b, "wait Playup\nwait x50\nsleep 500\nshot video-claimed-later.png\n");
  EXPECT_EQ(stored(b)->hearts, brunoBefore + 50);
  EXPECT_EQ(b.game->game().preferences().value(game::preference_keys::kAdWatched), nlohmann::json(0));
}

}  // namespace
}  // namespace varnolo
