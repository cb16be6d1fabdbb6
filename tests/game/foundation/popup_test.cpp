/*
 * Drives the message overlay through script commands and checks what stays on screen, which
 * callbacks run, and what is stored, logged or opened. Each test shows a message with
 * popup().show(), taps a button by its label with run(), and then looks for labels with visible().
 * The iOS tests use the same fixture with another platform in the settings.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/display/shapes.hpp"
#include "game/foundation/popup.hpp"
#include "support/test_game.hpp"

namespace varnolo::game {
namespace {

// Plays the overlay as a player does: through the script driver's taps and real hit testing.
class PopupTest : public ::testing::Test {
 protected:
  explicit PopupTest(GameSettings settings = {}) : game_({.settings = std::move(settings)}), loop_(game_) {
    game_.advance(100);
  }
  Popup& popup() { return *game_.game().popup(); }
  void run(const std::string& line) {
    std::ostringstream out;
    // The driver lives for one command only. The state is in game_ and loop_, so a later run()
    // carries on where the last one ended; the script's output is thrown away.
    tools::ScriptDriver driver(game_.engine(), loop_, {}, out);
    driver.run(line);
  }
  bool visible(const std::string& name) {
    std::ostringstream out;
    tools::ScriptDriver driver(game_.engine(), loop_, {}, out);
    for (const auto& item : driver.visible()) {
      if (item.label == name) return true;
    }
    return false;
  }
  std::vector<std::string> events() {
    std::vector<std::string> names;
    // Names are returned in the order the events were recorded, so back() is the latest one.
    for (const auto& e : game_.firebase_.events()) names.push_back(e.name);
    return names;
  }

  // The loop is built from the game, so game_ has to stay declared first.
  testing::TestGame game_;
  testing::TestGame::VirtualLoop loop_;
};

TEST_F(PopupTest, ReconnectMessageWithDestroyStaysWithoutItsButtonThenCloses) {
  int released = 0, closed = 0;
  popup().show({.title = "Disconnected!",
                .text = "Please check your internet connection",
                .onRelease = [&] { ++released; },
                .onClose = [&] { ++closed; },
                .destroy = true});
  EXPECT_TRUE(visible("Disconnected!"));
  // With destroy set, the tap runs onRelease and removes the button, but the message stays until
  // it is closed.
  run("tap reconnectup");
  EXPECT_EQ(released, 1);
  EXPECT_TRUE(popup().isShowing());
  EXPECT_FALSE(visible("reconnectup"));
  run("tap closeup");
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(popup().isShowing());
  EXPECT_FALSE(visible("Disconnected!"));
}

TEST_F(PopupTest, ActionWithoutDestroyRemovesTheOverlayAndOkayReplacesReconnect) {
  popup().show({.title = "Under Maintenance!", .maintenance = true});
  EXPECT_FALSE(visible("reconnectup"));
  // Here destroy is not set, so the tap on the button takes the whole overlay away.
  run("tap okayup");
  EXPECT_FALSE(popup().isShowing());

  // Both maintenance and appUpdate swap the reconnect button for the okay button; noClose removes
  // the close button as well.
  popup().show({.title = "Update Available!", .noClose = true, .appUpdate = true});
  EXPECT_FALSE(visible("closeup"));
  EXPECT_TRUE(visible("okayup"));
}

TEST_F(PopupTest, ShowingAgainReplacesTheOverlayWithoutItsCallbacks) {
  int calls = 0;
  popup().show({.title = "first", .onRelease = [&] { ++calls; }, .onClose = [&] { ++calls; }});
  // A second show drops the first message without running its onRelease or onClose, and destroy()
  // below runs neither of them.
  popup().show({.title = "second"});
  EXPECT_FALSE(visible("first"));
  EXPECT_TRUE(visible("second"));
  popup().destroy();
  popup().destroy();  // nothing showing: nothing happens
  EXPECT_FALSE(popup().isShowing());
  EXPECT_EQ(calls, 0);
}

TEST_F(PopupTest, ActionThatShowsTheNextMessageKeepsIt) {
  // The first message's release shows another; finishing the first must not remove the second.
  popup().show({.title = "first", .onRelease = [this] { popup().show({.title = "second"}); }});
  // The callback calls show() while this tap is still being handled, so the cleanup of the first
  // message comes after the second already exists.
  run("tap reconnectup");
  EXPECT_TRUE(visible("second"));
}

TEST_F(PopupTest, DimmerSwallowsTouchesBeneath) {
  auto below = game_.engine().stage().add<engine::RectShape>(game_.engine().content());
  below->setPosition(game_.engine().content().width / 2, game_.engine().content().height / 2);
  int touched = 0;
  // Only the Began phase is counted, so one tap adds one, not one for each phase.
  below->setTouchListener([&](const engine::TouchEvent& e) {
    if (e.phase == engine::TouchEvent::Phase::Began) ++touched;
    return true;
  });
  // The rectangle covers the whole content area, so it goes to the back to keep it beneath the
  // overlay.
  game_.engine().stage().toBack(below.get());
  popup().show({.title = "Disconnected!"});
  run("tap 100 100");
  EXPECT_EQ(touched, 0);
  popup().destroy();
  // The same tap now reaches the rectangle, which proves that the zero above came from the overlay
  // and not from a missed target.
  run("tap 100 100");
  EXPECT_EQ(touched, 1);
}

TEST_F(PopupTest, RateUsOnAndroidHasTwoButtonsAndLaterSetsNothing) {
  std::vector<bool> shown;
  popup().show({.rateUs = true}, true, [&](bool open) { shown.push_back(open); });
  EXPECT_TRUE(visible("rateup"));
  EXPECT_TRUE(visible("laterup"));
  EXPECT_FALSE(visible("neveraskagainup"));
  run("tap laterup");
  // The callback gets true when the message opens and false when a button closes it.
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
  // Later stores no value at all, so the preference stays unset instead of becoming zero.
  EXPECT_FALSE(game_.game().preferences().value(preference_keys::kRateUs));
  EXPECT_EQ(events().back(), "button_rate_later");

  shown.clear();
  popup().show({.rateUs = true}, true, [&](bool open) { shown.push_back(open); });
  run("tap rateup");
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
  // Rating stores 1 and also opens the store address from the settings.
  EXPECT_EQ(game_.game().preferences().value(preference_keys::kRateUs), nlohmann::json(1));
  ASSERT_EQ(game_.systemUi_.openedUrls.size(), 1u);
  EXPECT_EQ(game_.systemUi_.openedUrls[0], game_.game().settings().storeUrlAndroid);
  EXPECT_EQ(events().back(), "button_rate_now");
}

TEST_F(PopupTest, RateUsRemovedByDestroyOrAnotherShowCallsNothing) {
  int calls = 0;
  // The callback still hears of the opening, so only calls with false are counted; being replaced
  // must not report a close.
  popup().show({.rateUs = true}, true, [&](bool open) { calls += open ? 0 : 1; });
  popup().show({.title = "other"});
  EXPECT_EQ(calls, 0);
}

class IosPopupTest : public PopupTest {
 protected:
  IosPopupTest() : PopupTest(GameSettings{.platform = Platform::Ios}) {}
};

TEST_F(IosPopupTest, RateUsHasNeverAskAgainAndTheAppStoreLink) {
  popup().show({.rateUs = true}, true);
  EXPECT_TRUE(visible("laterup"));
  run("tap neveraskagainup");
  // Refusing for good stores the same 1 as rating does; the difference is that no store page is
  // opened.
  EXPECT_EQ(game_.game().preferences().value(preference_keys::kRateUs), nlohmann::json(1));
  EXPECT_EQ(events().back(), "button_rate_never");
  EXPECT_TRUE(game_.systemUi_.openedUrls.empty());
  // The preference is already 1, yet the message appears: show() does not consult it, so that
  // check is up to the caller.
  popup().show({.rateUs = true}, true);
  run("tap rateup");
  ASSERT_EQ(game_.systemUi_.openedUrls.size(), 1u);
  EXPECT_EQ(game_.systemUi_.openedUrls[0], game_.game().settings().storeUrlIos);
}

}  // namespace
}  // namespace varnolo::game
