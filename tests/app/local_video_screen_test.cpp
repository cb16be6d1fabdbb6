#include "app/local_video_screen.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "game/account/admob.hpp"
#include "support/test_game.hpp"

namespace varnolo {
namespace {

// The stand-in video drawn for real over the loading screen, played by the game's own rewarded-video service
// through the local SDK, as the desktop game has it with its local server. It leaves screenshots in the
// build's shots folder.
class LocalVideoScreenTest : public ::testing::Test {
 protected:
  LocalVideoScreenTest() : loop_(game_) {
    std::filesystem::create_directories(VARNOLO_SHOTS_DIR);
    game_.videoScreen = screen_.screen();
  }

  void play(const std::string& script) {
    std::ostringstream dump;
    tools::ScriptDriver driver(
        game_.engine(), loop_,
        [this](const Bitmap& shot, const std::string& file) {
          return game_.images().writePng(shot, std::filesystem::path(VARNOLO_SHOTS_DIR) / file);
        },
        dump);
    std::istringstream in(script);
    std::ostringstream errors;
    ASSERT_TRUE(driver.runAll(in, "video", errors)) << errors.str();
  }
  // Asks the game's service for a video, as the rewarded-video button does.
  void ask() {
    game_.game().admob()->showRewarded([this](std::optional<bool> r) { outcomes.push_back(r); },
                                       [this] { ++failures; });
  }

  testing::TestGame game_{{.draws = true, .localVideo = true}};
  testing::TestGame::VirtualLoop loop_;
  app::LocalVideoScreen screen_{game_.engine()};
  std::vector<std::optional<bool>> outcomes;
  int failures = 0;
};

TEST_F(LocalVideoScreenTest, PlaysFiveSecondsThenPaysOrEndsEarlyWithoutPaying) {
  play("sleep 100\n");  // started, and a video loaded
  ask();
  play(
      "wait Stand-in video\n"
      "wait No advertising on the desktop\n"
      "wait seconds left\n"
      "sleep 2000\n"
      "shot local-video-screen.png\n"
      "wait 3\n"
      "sleep 3100\n");
  EXPECT_FALSE(screen_.showing());
  EXPECT_EQ(outcomes, std::vector<std::optional<bool>>{true});

  play("sleep 100\n");  // the reward loaded the next video
  ask();
  play(
      "wait Stand-in video\n"
      "sleep 1000\n"
      "tap Close\n"
      "sleep 100\n");
  EXPECT_FALSE(screen_.showing());
  EXPECT_EQ(outcomes, (std::vector<std::optional<bool>>{true, std::nullopt}));
  EXPECT_EQ(failures, 0);
}

TEST_F(LocalVideoScreenTest, ACardPlayedOverAnotherAnswersTheFirstAsClosed) {
  std::vector<bool> answers;
  screen_.play([&answers](bool watched) { answers.push_back(watched); });
  screen_.play([&answers](bool watched) { answers.push_back(watched); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  play("sleep 5100\n");
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_FALSE(screen_.showing());
}

}  // namespace
}  // namespace varnolo
