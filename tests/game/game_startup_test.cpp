/*
 * Starts a whole game on recording platform services and checks what it does before and around its
 * first scenes: the startup log, the push token, notification analytics, the hardware keys and
 * recovery from an unhandled error. Most tests inject a platform event or throw from a timer,
 * advance the game's clock and then read what the fakes recorded. Fakes that a test attaches to
 * the game live on its stack and are destroyed before the game, so they are detached at the end.
 */
#include <gtest/gtest.h>

#include "game/foundation/task_queue.hpp"
#include "game/network/network_link.hpp"
#include "game/scene_names.hpp"
#include "support/test_game.hpp"

namespace varnolo::game {
namespace {

using testing::TestGame;

// Keeps order and repeats, so callers can count how often an event was logged.
std::vector<std::string> eventNames(const platform::RecordingAnalytics& service) {
  std::vector<std::string> names;
  for (const auto& e : service.events()) names.push_back(e.name);
  return names;
}

TEST(GameStartupTest, LoadsItsServicesInOrderAndShowsTheLoadingScene) {
  TestGame t({});
  // Compares the complete log, so an extra line, a changed order or a different space in a message
  // fails the test.
  EXPECT_EQ(t.console,
            (std::vector<std::string>{
                " Loaded lib :  textureManager", " Loaded lib :  AudioManager", " Loaded lib :  preference",
                " Loaded class:  SETGET_CLASS", " Loaded class:  FACEBOOK_MANAGER",
                " Loaded class:  GOOGLE_MANAGER", " Loaded class:  FACEBOOK_HANDLER",
                " Loaded class:  GOOGLE_HANDLER", " Loaded class:  ADMOB", " Loaded class:  ANALYTICS",
                " Loaded class:  SYSTEM_EVENT_HANDLER", " Loaded class:  STACK_CLASS"}));
  EXPECT_EQ(t.engine().scenes().currentName(), scene_names::kLoading);
  EXPECT_FALSE(t.game().backToExit);
  EXPECT_FALSE(t.systemUi_.idleTimerEnabled);
  EXPECT_TRUE(t.systemUi_.statusBarHidden);
  EXPECT_EQ(t.push_.badge(), 0);
  EXPECT_TRUE(t.push_.cancelled());
}

TEST(GameStartupTest, PushTokenIsThePlaceholderUntilTheDeviceReportsOneAndTheNextRunKeepsIt) {
  // Declared outside the block so that it outlives the first game; the second game then reads what
  // the first one saved.
  platform::MemoryPreferenceStore kept;
  {
    TestGame first({.preferences = &kept});
    EXPECT_EQ(first.game().pushToken(), kPlaceholderPushToken);
    // The placeholder is written to the preferences as well, not just returned by the game.
    EXPECT_EQ(first.game().preferences().text(preference_keys::kMyToken), std::string(kPlaceholderPushToken));
    // A failed registration changes nothing.
    first.push_.inject(
        {.type = platform::Notification::Type::RemoteRegistration, .token = "bad", .error = "denied"});
    // An injected event is given 10 ms of game time to take effect before the result is read.
    first.advance(10);
    EXPECT_EQ(first.game().pushToken(), kPlaceholderPushToken);
    first.push_.inject({.type = platform::Notification::Type::RemoteRegistration, .token = "device-token"});
    first.advance(10);
    EXPECT_EQ(first.game().pushToken(), "device-token");
  }
  // The first game is destroyed by now, so the token can have come only from the shared store.
  TestGame second({.preferences = &kept});
  EXPECT_EQ(second.game().pushToken(), "device-token");
}

TEST(GameStartupTest, NotificationAnalyticsWait5500MsAndPrivatePayloadsAreNotPrinted) {
  // Launched from a message notification: its keys are printed, never its values.
  TestGame t({.launch = platform::Notification{
                  .type = platform::Notification::Type::Remote,
                  .custom = std::map<std::string, std::string>{{"name", "msg"}, {"text", "secret words"}}}});
  EXPECT_NE(std::find(t.console.begin(), t.console.end(), " launch argument: text"), t.console.end());
  // A second notification with another name, so that the single push_message expected below
  // belongs to the launch message.
  t.push_.inject({.type = platform::Notification::Type::Local,
                  .custom = std::map<std::string, std::string>{{"name", "other"}}});
  // 5400 ms is just short of the wait; the 200 ms further down bring the clock to 5600 ms, just
  // past it.
  t.advance(5400);
  auto names = eventNames(t.firebase_);
  EXPECT_EQ(std::count(names.begin(), names.end(), "push_message"), 0);
  t.advance(200);
  names = eventNames(t.firebase_);
  EXPECT_EQ(std::count(names.begin(), names.end(), "push_message"), 1);
  // The log is searched at the very end, so it covers the launch, the injected notification and
  // the delayed analytics.
  for (const auto& line : t.console) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

// A link that starts out disconnected, keeps the bodies sent through it in order and counts how
// often its callbacks were emptied.
class RecordingLink final : public NetworkLink {
 public:
  [[nodiscard]] bool isConnected() const override { return connected; }
  [[nodiscard]] std::string localPlayerId() const override { return "p1"; }
  void send(std::string_view route, nlohmann::json body) override {
    sent.emplace_back(route, std::move(body));
  }
  void setEmptyCallbacks() override { ++silenced; }
  bool connected = false;
  std::vector<std::pair<std::string, nlohmann::json>> sent;
  int silenced = 0;
};

TEST(GameStartupTest, DeviceTokenGoesToTheServerOnlyWhileConnected) {
  TestGame t({});
  RecordingLink link;
  t.game().attachNetwork(&link);
  t.push_.inject({.type = platform::Notification::Type::RemoteRegistration, .token = "first"});
  t.advance(10);
  // The token reported while offline is not queued either: after connecting, the list holds one
  // entry, and it carries the second token.
  EXPECT_TRUE(link.sent.empty());
  link.connected = true;
  t.push_.inject({.type = platform::Notification::Type::RemoteRegistration, .token = "second"});
  t.advance(10);
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].first, "connector.entryHandler.updateToken");
  EXPECT_EQ(link.sent[0].second, (nlohmann::json{{"uid", "p1"}, {"token", "second"}}));
  // The link is declared after the game and so goes first; detaching it keeps the game from
  // holding a dangling pointer while it shuts down.
  t.game().attachNetwork(nullptr);
}

// The exit question as the dialogs will open it: making a dialog turns backToExit off.
class CountingExitDialog final : public ExitDialogOpener {
 public:
  explicit CountingExitDialog(Game& game) : game_(&game) {}
  void openExitDialog(const platform::KeyEvent&) override {
    game_->backToExit = false;
    ++opened;
  }
  // A count rather than a flag, so that a question opened twice would show.
  int opened = 0;

 private:
  Game* game_;
};

class KeyTest : public ::testing::TestWithParam<Platform> {};

TEST_P(KeyTest, BackOpensOneExitQuestionOnTheMenuOnAndroidAndIsAlwaysConsumed) {
  TestGame t({.settings = {.platform = GetParam()}});
  CountingExitDialog dialog(t.game());
  t.game().attachExitDialog(&dialog);
  // One full press: key down, then key up. The pair tells whether the game consumed each phase.
  const auto press = [&](const std::string& key) {
    const bool down = t.engine().handle(platform::KeyEvent{key, platform::KeyEvent::Phase::Down});
    const bool up = t.engine().handle(platform::KeyEvent{key, platform::KeyEvent::Phase::Up});
    return std::pair{down, up};
  };
  // Set by hand, since a freshly started game has it off.
  t.game().backToExit = true;
  EXPECT_EQ(press("back"), std::pair(true, true));  // the loading scene: nothing opens
  // As the dialog was not opened, it has not turned backToExit off, and the flag is still on for
  // the press on the menu.
  EXPECT_EQ(dialog.opened, 0);
  // Volume keys must come back unconsumed in both phases, in contrast to back.
  EXPECT_EQ(press("volumeUp"), std::pair(false, false));
  EXPECT_EQ(press("volumeDown"), std::pair(false, false));

  // An empty scene under the menu's name is enough, as the test puts nothing else of the menu in
  // place.
  t.engine().scenes().add(std::string(scene_names::kMainMenu),
                          [] { return std::make_unique<engine::Scene>(); });
  t.engine().scenes().gotoScene(std::string(scene_names::kMainMenu));
  EXPECT_EQ(press("back"), std::pair(true, true));
  // On iOS the press is consumed just the same but opens nothing.
  EXPECT_EQ(dialog.opened, GetParam() == Platform::Android ? 1 : 0);
  t.game().attachExitDialog(nullptr);
}

// The last argument gives the two runs readable name endings instead of the indices 0 and 1.
INSTANTIATE_TEST_SUITE_P(Platforms, KeyTest, ::testing::Values(Platform::Android, Platform::Ios),
                         [](const auto& platform) {
                           return platform.param == Platform::Android ? "Android" : "Ios";
                         });

TEST(GameStartupTest, UnhandledErrorSilencesTheNetworkAndStartsAgainFromTheLoadingScene) {
  TestGame t({});
  t.expectErrors = true;
  RecordingLink link;
  t.game().attachNetwork(&link);
  // Errors are thrown from timers of this scope, so they surface while the engine runs its clock
  // and not in the test body.
  auto scope = t.engine().makeScope();
  // On the loading scene an error only silences the network.
  scope->after(10, [] { throw std::runtime_error("first"); });
  t.advance(50);
  EXPECT_EQ(link.silenced, 1);
  EXPECT_EQ(t.engine().scenes().currentName(), scene_names::kLoading);

  int menusMade = 0;
  t.engine().scenes().add(std::string(scene_names::kMainMenu), [&] {
    ++menusMade;
    return std::make_unique<engine::Scene>();
  });
  t.engine().scenes().gotoScene(std::string(scene_names::kMainMenu));
  scope->after(10, [] { throw std::runtime_error("second"); });
  t.advance(50);
  // Counts both errors: one on the loading scene and one on the menu.
  EXPECT_EQ(link.silenced, 2);
  EXPECT_EQ(t.engine().scenes().currentName(), scene_names::kLoading);
  // The failed menu must be gone altogether, not just left.
  EXPECT_EQ(t.engine().scenes().find(std::string(scene_names::kMainMenu)), nullptr);
  EXPECT_EQ(t.errors, (std::vector<std::string>{"first", "second"}));
  t.game().attachNetwork(nullptr);
}

TEST(GameStartupTest, UnhandledErrorFreesTheTaskQueueOfATaskThatThrewBeforeItsDone) {
  TestGame t({});
  t.expectErrors = true;
  TaskQueue& tasks = *t.game().tasks();
  auto scope = t.engine().makeScope();
  // The task throws without calling its done, which would otherwise leave the queue waiting for
  // it.
  scope->after(10, [&] { tasks.execute([](const TaskQueue::Done&) { throw std::runtime_error("task"); }); });
  t.advance(50);
  EXPECT_EQ(t.errors, std::vector<std::string>{"task"});

  bool ran = false;
  // The clock is not advanced before the check below, so a free queue has to run the task within
  // this call.
  tasks.execute([&](const TaskQueue::Done& done) {
    ran = true;
    done();
  });
  EXPECT_TRUE(ran) << "a friend change would wait for the rest of the run";
}

}  // namespace
}  // namespace varnolo::game
