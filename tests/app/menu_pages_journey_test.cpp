#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "game/foundation/preferences.hpp"
#include "game/menu/main_menu_scene.hpp"
#include "game/menu/main_menu_view.hpp"
#include "game/menu/menu_pages.hpp"
#include "game/menu/weekly_page.hpp"
#include "game/round/hint_bar.hpp"
#include "game/round/in_game_screen.hpp"
#include "game/round/round_scene.hpp"
#include "game/scene_names.hpp"
#include "support/local_server_journey.hpp"

namespace varnolo {
namespace {

constexpr double kRoundSeconds = 30;
constexpr double kCountdownSeconds = 12;

// The menu's three pages against the local server: they turn by swipe and by dot, and the weekly picture,
// whose goal here is two words, reveals half its tiles after the first word guessed in a round and the rest,
// with the completed badge and the crown, after the second.
class MenuPagesJourney : public testing::LocalServerJourney {
 protected:
  MenuPagesJourney()
      : LocalServerJourney(
            {.folderPrefix = "varnolo-pages",
             .seed = 23,
             .round = {.roundSeconds = kRoundSeconds, .countdownSeconds = kCountdownSeconds, .bots = 0},
             .challengeGoal = 2}) {}

  static game::MainMenuScene* menu(Device& who) {
    return dynamic_cast<game::MainMenuScene*>(
        who.game->engine().scenes().find(std::string(game::scene_names::kMainMenu)));
  }
  static game::MenuPages* pages(Device& who) {
    auto* scene = menu(who);
    return scene != nullptr && scene->menuView() != nullptr ? &scene->menuView()->pages() : nullptr;
  }
  // From the menu into a round, the word guessed, and back to the menu from the leaderboard.
  void guessOneWord(Device& who) {
    play(who, "wait Playup\nsleep 800\ntap Playup\nwait timerbase\n");
    ASSERT_TRUE(runUntil([&] { return guessing(who); }, kRoundSeconds + kCountdownSeconds + 10));
    const std::string answer = who.round()->ui().answerString;
    // Input is off for a moment at the start of a round: the guess box is tapped until the keyboard rises.
    for (int attempt = 0; attempt < 5 && who.round()->ui().keyBoardTransFlag; ++attempt) {
      play(who, "tap guesstab\nsleep 600\n");
    }
    ASSERT_FALSE(who.round()->ui().keyBoardTransFlag);
    play(who, typing(answer) + "tap guessup\nsleep 1200\n");
    ASSERT_TRUE(who.round()->roundGuessed());
    ASSERT_TRUE(runUntil([&] { return who.round()->ui().isLeaderBoard; }, kRoundSeconds));
    play(who, "wait returnmenuup\nsleep 1500\ntap returnmenuup\nwait Playup\n");
  }
};

TEST_F(MenuPagesJourney, PagesTurnAndTheWeeklyPictureRevealsItsTiles) {
  Device& a = device(true);
  play(a, "wait Playup\nsleep 1500\nwait 0/2\nshot pages-weekly-empty.png\n");
  ASSERT_NE(pages(a), nullptr);
  const float step = game::MenuPages::kPageStep * a.game->engine().content().width;

  // A swipe to the right shows the top guessers, one to the left comes back; the right dot goes straight
  // to the statistics, the left dot from there straight to the top guessers.
  play(a, "drag 700 500 1100 500\nsleep 700\nshot pages-top-guessers.png\n");
  EXPECT_FLOAT_EQ(pages(a)->moveX(), step);
  play(a, "drag 1100 500 700 500\nsleep 700\n");
  EXPECT_FLOAT_EQ(pages(a)->moveX(), 0);
  const float dotY = 0.839f * a.game->engine().content().height;
  const float middle = a.game->engine().content().width / 2;
  play(a, "tap " + std::to_string(middle + 100) + " " + std::to_string(dotY) +
              "\nsleep 700\nshot pages-stats.png\n");
  EXPECT_FLOAT_EQ(pages(a)->moveX(), -step);
  play(a, "tap " + std::to_string(middle - 100) + " " + std::to_string(dotY) + "\nsleep 700\n");
  EXPECT_FLOAT_EQ(pages(a)->moveX(), step);
  play(a, "tap " + std::to_string(middle) + " " + std::to_string(dotY) + "\nsleep 700\n");
  EXPECT_FLOAT_EQ(pages(a)->moveX(), 0);

  // One word of two: half the picture, tile by tile.
  guessOneWord(a);
  play(a, "sleep 2000\nshot pages-weekly-revealing.png\n");
  EXPECT_TRUE(pages(a)->weekly().revealing());
  ASSERT_TRUE(runUntil([&] { return !pages(a)->weekly().revealing(); }, 30));
  EXPECT_EQ(pages(a)->weekly().tilesShown(), 50);
  play(a, "wait 1/2\nshot pages-weekly-half.png\n");

  // The second word completes the challenge: the other half, the badge and the crown.
  guessOneWord(a);
  play(a, "sleep 600\n");
  // The tiles seen before show at once, the new ones begin to follow.
  EXPECT_GE(pages(a)->weekly().tilesShown(), 50);
  EXPECT_LE(pages(a)->weekly().tilesShown(), 52);
  EXPECT_TRUE(pages(a)->weekly().revealing());
  ASSERT_TRUE(runUntil([&] { return !pages(a)->weekly().revealing(); }, 30));
  EXPECT_EQ(pages(a)->weekly().tilesShown(), 100);
  play(a, "wait challengecompleted\nwait crown\nsleep 1000\nshot pages-weekly-complete.png\n");
  EXPECT_EQ(a.game->game().preferences().value(game::preference_keys::kWeekFlag), nlohmann::json(true));
}

}  // namespace
}  // namespace varnolo
