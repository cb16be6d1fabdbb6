/*
 * Drives the game's pop-ups and spinner with tap scripts on a virtual clock and checks what the
 * taps did. A test shows a message directly, then play waits for it, takes shots and taps its
 * buttons; callback counts, the pop-up's state or the preferences are read afterwards. The steps
 * of a test share one game, so each message is closed before the next is shown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "game/foundation/popup.hpp"
#include "game/foundation/spinner.hpp"
#include "support/test_game.hpp"

namespace varnolo {
namespace {

// A new player's first minute, drawn for real: the loading screen, each system message and the rate-us prompt
// as they appear and as their buttons are pressed, and the busy spinner. Each step leaves a screenshot in the
// build's shots folder.
class FoundationJourney : public ::testing::Test {
 protected:
  // The settings come in as an argument because game_ is built from them, before a derived
  // constructor's body runs.
  explicit FoundationJourney(game::GameSettings settings = {})
      : game_({.draws = true, .settings = std::move(settings)}), loop_(game_) {
    std::filesystem::create_directories(VARNOLO_SHOTS_DIR);
  }
  // Runs a script on the virtual clock through the driver of varnolo-script.
  void play(const std::string& script) {
    tools::ScriptDriver driver(
        game_.engine(), loop_,
        [this](const Bitmap& shot, const std::string& file) {
          return game_.images().writePng(shot, std::filesystem::path(VARNOLO_SHOTS_DIR) / file);
        },
        dump_);
    std::istringstream in(script);
    std::ostringstream errors;
    ASSERT_TRUE(driver.runAll(in, "journey", errors)) << errors.str();
  }
  game::Popup& popup() { return *game_.game().popup(); }

  // Declared before loop_, which is built from it.
  testing::TestGame game_;
  testing::TestGame::VirtualLoop loop_;
  std::ostringstream dump_;
};

TEST_F(FoundationJourney, LoadingScreenThenEveryMessageAndTheSpinner) {
  play("wait Connecting to server\nsleep 1000\nshot loading.png\n");

  int reconnects = 0, closes = 0;
  popup().show({.title = "Disconnected!",
                .text = "Please check your internet connection",
                .onRelease = [&] { ++reconnects; },
                .onClose = [&] { ++closes; },
                .destroy = true});
  // The message has to outlast the tap on reconnectup, as closeup is tapped in the same showing; a
  // callback run twice would leave 2 in its count.
  play(
      "wait Disconnected!\nshot message-disconnected.png\ntap reconnectup\nshot "
      "message-disconnected-pressed.png\n"
      "tap closeup\n");
  EXPECT_EQ(reconnects, 1);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(popup().isShowing());

  popup().show(
      {.title = "Under Maintenance!", .text = "Please Try Again After SomeTime", .maintenance = true});
  play("wait Under Maintenance!\nshot message-maintenance.png\ntap okayup\n");
  EXPECT_FALSE(popup().isShowing());

  popup().show(
      {.title = "Update Available!",
       .text =
           "   There's a new version available for update. \n                     Please update the game. ",
       .noClose = true,
       .appUpdate = true});
  play("wait Update Available!\nshot message-update.png\ntap okayup\n");
  EXPECT_FALSE(popup().isShowing());

  // A list keeps the order and number of calls: true on opening, false once laterup closes the
  // prompt; a repeated call would make it longer.
  std::vector<bool> shown;
  popup().show({.rateUs = true}, true, [&](bool open) { shown.push_back(open); });
  play("wait rateup\nshot rate-us-android.png\ntap laterup\n");
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));

  game::Spinner spinner(game_.engine());
  spinner.create();
  play("sleep 500\nshot spinner.png\n");
  // The script's 100 ms after this let the loop run on before the last shot.
  spinner.stop();
  play("sleep 100\nshot after.png\n");
}

class IosJourney : public FoundationJourney {
 protected:
  IosJourney() : FoundationJourney(game::GameSettings{.platform = game::Platform::Ios}) {}
};

TEST_F(IosJourney, RateUsPromptWithItsThreeButtons) {
  popup().show({.rateUs = true}, true);
  play("wait neveraskagainup\nshot rate-us-ios.png\ntap neveraskagainup\n");
  EXPECT_FALSE(popup().isShowing());
  // The tap must also leave the number 1 in the preferences; a JSON true would not compare equal.
  EXPECT_EQ(game_.game().preferences().value(game::preference_keys::kRateUs), nlohmann::json(1));
}

}  // namespace
}  // namespace varnolo
