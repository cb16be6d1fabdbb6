/*
 * Drives the loading scene from the status file to the main menu, on a clock that the tests
 * advance. FakeLoadingNetwork records the scene's calls and keeps the callbacks, and the tests
 * answer them in the order the scene asks: status file, probe, connection, join reply, then the
 * challenge archive, the leaderboard and the friends' pictures. Failures are played at several of
 * these steps, to check whether the scene tries again, goes on or stops. LoadingSceneTest starts
 * without a network; attaching one begins the flow. Some tests build a further game for a fresh
 * scene or other settings.
 */
#include "game/account/loading_scene.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/engine.hpp"
#include "game/account/loading_network.hpp"
#include "game/account/player_state.hpp"
#include "game/scene_names.hpp"
#include "support/test_game.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;
using testing::TestGame;

// The network layer as the loading scene sees it: every call is recorded and answered by the test.
class FakeLoadingNetwork final : public LoadingNetwork {
 public:
  struct Request {
    std::string route;
    json body;
    Reply reply;
  };
  struct Download {
    std::string url;
    std::string file;
    std::function<void()> done;
    std::function<void()> failed;
  };

  [[nodiscard]] bool isConnected() const override { return connected; }
  void probe(const engine::Scope& scope, std::function<void(bool)> done) override {
    // The wrapped callback is kept, so that what the test runs later is still bound to the scope
    // that asked.
    probes.push_back(scope.guard(std::move(done)));
  }
  void fetch(const engine::Scope& scope, const std::string& url,
             std::function<void(const platform::HttpResponse&)> done) override {
    fetchedUrl = url;
    statusReply = scope.guard(std::move(done));
  }
  void connectWith(ReconnectListeners l) override {
    // A new attempt replaces the listeners, so a join reaches those of the latest one.
    listeners = std::move(l);
    ++connects;
  }
  void disconnect() override { ++disconnects; }
  void request(std::string_view route, json body, Reply reply) override {
    requests.push_back({std::string(route), std::move(body), std::move(reply)});
  }
  void download(const engine::Scope& scope, const std::string& url, const std::string& file,
                std::function<void()> done, std::function<void()> failed) override {
    // An empty callback is stored empty and not wrapped, which keeps it recognisable as absent.
    // The scope guard matters for downloads that finish after the scene has gone.
    downloads.push_back({url, file, done ? scope.guard(std::move(done)) : std::function<void()>{},
                         failed ? scope.guard(std::move(failed)) : std::function<void()>{}});
  }
  bool unzip(const std::string& archive) override {
    // Notes the name and reports success without unpacking; a file the scene reads afterwards has
    // to be put into files by the test.
    unzipped.push_back(archive);
    return true;
  }
  [[nodiscard]] std::optional<json> readJsonForTextFile(const std::string& file) const override {
    const auto it = files.find(file);
    return it == files.end() ? std::nullopt : std::optional(it->second);
  }
  void showMaintenance() override { ++maintenance; }
  void showAppUpdateAvailable(const UpdateMessage& m) override { updates.push_back(m); }
  void setDetails(const EntryDetails& d) override { details = d; }

  // Answers the oldest pending probe.
  void answerProbe(bool reachable) {
    ASSERT_FALSE(probes.empty());
    // Taken out of the list before it runs, because the callback may ask for a further probe and
    // so change the list.
    auto next = std::move(probes.front());
    probes.erase(probes.begin());
    next(reachable);
  }
  [[nodiscard]] const Download* findDownload(const std::string& file) const {
    for (const auto& d : downloads) {
      if (d.file == file) return &d;
    }
    return nullptr;
  }
  [[nodiscard]] const Request* findRequest(std::string_view route) const {
    for (const auto& r : requests) {
      if (r.route == route) return &r;
    }
    return nullptr;
  }

  bool connected = true;
  std::string fetchedUrl;
  std::function<void(const platform::HttpResponse&)> statusReply;
  std::vector<std::function<void(bool)>> probes;
  ReconnectListeners listeners;
  int connects = 0;
  int disconnects = 0;
  int maintenance = 0;
  std::vector<UpdateMessage> updates;
  std::vector<Request> requests;
  std::vector<Download> downloads;
  std::vector<std::string> unzipped;
  std::map<std::string, json> files;
  std::optional<EntryDetails> details;
};

// Stands for the main menu, which a later part of the game brings.
class MenuStandIn final : public engine::Scene {
 public:
  explicit MenuStandIn(int& made) : made_(&made) {}
  // Counts entries into the menu, so leaving the loading scene twice would show as 2.
  void create(const std::any&) override { ++*made_; }

 private:
  int* made_;
};

class LoadingSceneTest : public ::testing::Test {
 protected:
  explicit LoadingSceneTest(game::Platform platform = game::Platform::Android)
      : t_(TestGame::Options{.settings = GameSettings{.platform = platform}}) {}

  void attach() { t_.game().attachLoadingNetwork(&net_); }
  void registerMenu() {
    t_.engine().scenes().add(std::string(scene_names::kMainMenu),
                             [this] { return std::make_unique<MenuStandIn>(menusMade_); });
  }
  [[nodiscard]] LoadingScene* scene() const {
    // Null once the menu has taken over, which is how status() comes to answer "(gone)".
    return dynamic_cast<LoadingScene*>(t_.engine().scenes().find(std::string(scene_names::kLoading)));
  }
  [[nodiscard]] std::string status() const { return scene() != nullptr ? scene()->status() : "(gone)"; }
  PlayerState& state() { return *t_.game().playerState(); }
  Preferences& prefs() { return t_.game().preferences(); }

  // Status file fetched or failed, probe answered: the scene is waiting for its first join.
  void connectOnce() {
    attach();
    // Status 0 with an error is a fetch that failed; the scene goes on to the probe all the same.
    net_.statusReply(platform::HttpResponse{.status = 0, .error = "offline"});
    net_.answerProbe(true);
    ASSERT_EQ(net_.connects, 1);
  }
  // Passes the JSON through EntryReply::read first. The scene must have called connectWith before,
  // as it has after connectOnce(), or there is no listener to run.
  void join(const json& reply) { net_.listeners.onJoin(EntryReply::read(reply)); }
  void answer(std::string_view route, const json& body) {
    const auto* r = net_.findRequest(route);
    ASSERT_NE(r, nullptr) << route;
    r->reply(body);
  }
  void finishDownload(const std::string& file, bool ok = true) {
    const auto* d = net_.findDownload(file);
    ASSERT_NE(d, nullptr) << file;
    if (ok) {
      d->done();
    } else {
      d->failed();
    }
  }
  // What counts is that a file of this name exists; its content does not matter.
  void touchTemporary(const std::string& name) { std::ofstream(t_.directories_.temporary / name) << "x"; }

  // A complete reply that leaves out current_avatar, so its default can be seen, and gives frames
  // and friends as text but the pending ones as a list. Tests take parts out of it to skip steps.
  static json fullReply() {
    return json::parse(R"({"uid": "u1", "details": {
        "uid": "u1", "username": "Ann", "type": "f", "framePrice": [0, 5, 10], "exists": true,
        "profile": {"pic": "https://pics/u1.png", "current_frame": 3, "frames": "[1, 3]", "hearts": 44,
                    "hearts_received": 2, "hearts_sent": 3, "games_played": 17},
        "gift_heart": {"heart_count": 4, "time": 0, "reward_given": 0},
        "friends": {"friends": "[\"f1\", \"f2\"]", "pending_friends": ["p1"]},
        "progress": {"link": "https://files/c.zip", "currentChallenge": "w1"}}})");
  }

  TestGame t_;
  FakeLoadingNetwork net_;
  int menusMade_ = 0;
};

TEST_F(LoadingSceneTest, DotsDecorateTheStatusAndStartOverEveryFourthSecond) {
  EXPECT_EQ(status(), "Connecting to server");
  // The dots follow the seconds modulo four: one after 1 s, three after 3 s, none after 4 s.
  t_.advance(1000);
  EXPECT_EQ(status(), "Connecting to server.");
  t_.advance(2000);
  EXPECT_EQ(status(), "Connecting to server...");
  t_.advance(1000);
  EXPECT_EQ(status(), "Connecting to server");
  // Without a network the scene only shows itself.
  EXPECT_TRUE(net_.fetchedUrl.empty());
}

TEST_F(LoadingSceneTest, TheStripMovesTwoUnitsAFrameAndTheSceneIsLoggedAfterFiveAndAHalfSeconds) {
  std::vector<const engine::DisplayObject*> strips;
  // A std::function with a declared type lets the lambda call itself for the groups inside groups.
  const std::function<void(const engine::Group&)> collect = [&](const engine::Group& group) {
    for (const auto& child : group.children()) {
      if (child->label() == "loadingstrip") strips.push_back(child.get());
      if (const auto* inner = dynamic_cast<const engine::Group*>(child.get())) collect(*inner);
    }
  };
  collect(scene()->view());
  ASSERT_EQ(strips.size(), 2u);
  t_.advance(engine::Engine::kFrameMs);
  const float first = strips[0]->x();
  const float second = strips[1]->x();
  // The two strips lie edge to edge, one scaled width apart, and keep that distance as both move.
  EXPECT_FLOAT_EQ(second - first, strips[0]->width() * LoadingScene::kStripScale);
  for (int frame = 1; frame <= 3; ++frame) {
    t_.advance(engine::Engine::kFrameMs);
    EXPECT_NEAR(strips[0]->x() - first, 2.0F * static_cast<float>(frame), 0.01F);
    EXPECT_NEAR(strips[1]->x() - second, 2.0F * static_cast<float>(frame), 0.01F);
  }

  const auto logged = [this] {
    std::size_t n = 0;
    for (const auto& e : t_.firebase_.events()) n += e.name == "action_LoadingScene" ? 1 : 0;
    return n;
  };
  // Four frames have passed already, one before the loop and three in it. Taking them off lands on
  // 5.4 s, just before the log entry; 200 ms more reach 5.6 s.
  t_.advance(5400 - 4 * engine::Engine::kFrameMs);
  EXPECT_EQ(logged(), 0u);
  t_.advance(200);
  EXPECT_EQ(logged(), 1u);
}

TEST_F(LoadingSceneTest, AFailedProbeShowsItsTextsAndAlwaysTriesAgain) {
  attach();
  EXPECT_EQ(net_.fetchedUrl, "https://files.example.com/vrnkeyfile/key.txt");
  EXPECT_TRUE(net_.probes.empty());  // the status file comes without a probe
  net_.statusReply(platform::HttpResponse{.status = 0, .error = "offline"});
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    net_.answerProbe(false);
    EXPECT_EQ(status(), "Not connected to Internet!");
    // Two waits follow a failed probe: the first ends with the checking text, the second with the
    // new probe.
    t_.advance(LoadingScene::kCheckAfterNoInternetMs);
    EXPECT_EQ(status(), "Checking internet connection...");
    EXPECT_TRUE(net_.probes.empty());
    t_.advance(LoadingScene::kRetryAfterCheckMs);
    ASSERT_EQ(net_.probes.size(), 1U);  // one retry for each failed probe
  }
  EXPECT_EQ(net_.connects, 0);
}

TEST_F(LoadingSceneTest, TroubleShowsCantConnectAndThenChecking) {
  connectOnce();
  net_.listeners.onTrouble();
  EXPECT_EQ(status(), "Can't connect to server!");
  t_.advance(LoadingScene::kCheckAfterTroubleMs);
  EXPECT_EQ(status(), "Checking internet connection...");
  // No longer waiting: the watchdog leaves the reconnecting to the network layer.
  t_.advance(LoadingScene::kWatchdogMs);
  EXPECT_EQ(net_.disconnects, 0);
}

TEST_F(LoadingSceneTest, WatchdogGivesUpOnlyItsOwnAttempt) {
  connectOnce();
  // One millisecond short of the limit nothing happens yet; the next one ends the attempt, and the
  // scene probes again.
  t_.advance(LoadingScene::kWatchdogMs - 1);
  EXPECT_EQ(net_.disconnects, 0);
  t_.advance(1);
  EXPECT_EQ(net_.disconnects, 1);
  net_.answerProbe(true);
  EXPECT_EQ(net_.connects, 2);

  // A refused entry 5 s into the second attempt starts a third; the second's watchdog then ends nothing.
  t_.advance(LoadingScene::kWatchdogMs / 2);
  // The refusal itself ends the connection, which makes the second disconnect, and asks for
  // another probe.
  join(json{{"error", "refused"}});
  EXPECT_EQ(net_.disconnects, 2);
  net_.answerProbe(true);
  // Counted from the start of the second attempt, this reaches one full watchdog time, but the
  // third has run for just half of one. The next half completes the third's, which brings the
  // count to 3.
  t_.advance(LoadingScene::kWatchdogMs / 2);
  EXPECT_EQ(net_.disconnects, 2);
  t_.advance(LoadingScene::kWatchdogMs / 2);
  EXPECT_EQ(net_.disconnects, 3);
}

TEST_F(LoadingSceneTest, DetailsWithoutAProfileCountAsNoneAndTheSceneTriesAgain) {
  connectOnce();
  join(json::parse(R"({"uid": "u1", "details": {"uid": "u1", "username": "Ann"}})"));
  EXPECT_EQ(status(), "Connected");
  // The scene reports the connection but stores nothing of the reply, neither the details nor the
  // name, and a new probe is waiting.
  EXPECT_FALSE(net_.details);
  EXPECT_FALSE(state().userName());
  EXPECT_EQ(net_.probes.size(), 1U);
}

TEST_F(LoadingSceneTest, TheStatusFileSetsTheRateUsPacing) {
  struct Case {
    game::Platform platform;
    int status;
    const char* body;
    std::optional<std::int64_t> threshold;
    std::optional<std::int64_t> interval;
    bool reset;
  };
  using P = game::Platform;
  // The platform picks its own pair of keys, and half a pair is worth nothing: iosgp 8 without an
  // interval gives the defaults 10 and 5. Unreadable text or no connection gives them too, while a
  // 404 leaves both values unset and the count of games alone.
  for (const Case& c : {
           Case{P::Android, 200, R"({"andgp": 7, "andInterval": 3, "iosgp": 1, "iosInterval": 1})", 7, 3,
                true},
           Case{P::Ios, 200, R"({"iosgp": 8})", 10, 5, true},
           Case{P::Ios, 200, R"({"iosgp": 8, "iosInterval": 2})", 8, 2, true},
           Case{P::Android, 200, "not json", 10, 5, true},
           Case{P::Android, 404, "", std::nullopt, std::nullopt, false},
           Case{P::Android, 0, "", 10, 5, true},
       }) {
    SCOPED_TRACE(std::string(c.body) + " " + std::to_string(c.status));
    TestGame t(TestGame::Options{.settings = GameSettings{.platform = c.platform}});
    // A count other than 0, so that a reset to 0 can be told from leaving it alone.
    t.game().preferences().save(preference_keys::kRateGamesPlayed, 4);
    FakeLoadingNetwork net;
    t.game().attachLoadingNetwork(&net);
    EXPECT_TRUE(
        net.fetchedUrl.ends_with(c.platform == P::Ios ? "vrnkeyfile/fileios.txt" : "vrnkeyfile/key.txt"));
    platform::HttpResponse r{.status = c.status, .body = c.body};
    if (c.status == 0) r.error = "offline";
    net.statusReply(r);
    EXPECT_EQ(t.game().playerState()->rateUsThreshold(), c.threshold);
    EXPECT_EQ(t.game().playerState()->rateUsInterval(), c.interval);
    EXPECT_EQ(t.game().preferences().value(preference_keys::kRateGamesPlayed), json(c.reset ? 0 : 4));
    EXPECT_EQ(net.probes.size(), 1U);  // every one of these connects
  }
}

TEST_F(LoadingSceneTest, MaintenanceAndMandatoryUpdatesDoNotConnect) {
  attach();
  // The mark holds the scene for the maintenance delay and then shows the message; no probe is
  // made, so no connection follows.
  net_.statusReply(platform::HttpResponse{.status = 200, .body = R"({"test": true})"});
  t_.advance(LoadingScene::kMaintenanceDelayMs - 1);
  EXPECT_EQ(net_.maintenance, 0);
  t_.advance(1);
  EXPECT_EQ(net_.maintenance, 1);
  EXPECT_TRUE(net_.probes.empty());

  // The first scene is held by maintenance, so the update case needs a game of its own.
  TestGame t({});
  FakeLoadingNetwork net;
  t.game().attachLoadingNetwork(&net);
  // One above the app's own version code is enough for an update message that cannot be closed.
  net.statusReply(platform::HttpResponse{.status = 200, .body = json{{"build", kAppVersionCode + 1}}.dump()});
  ASSERT_EQ(net.updates.size(), 1U);
  EXPECT_TRUE(net.updates[0].noClose);
  EXPECT_TRUE(net.probes.empty());
}

TEST_F(LoadingSceneTest, AJoinFillsTheStoreFetchesEverythingAndThenGoesToTheMenu) {
  registerMenu();
  touchTemporary("f2fpic");  // f2's picture is already here
  connectOnce();
  join(fullReply());
  ASSERT_TRUE(net_.details);
  EXPECT_EQ(state().userName(), "Ann");
  EXPECT_EQ(state().localId(), "u1");
  EXPECT_EQ(state().loginType(), "f");
  EXPECT_EQ(state().profileLink(), "https://pics/u1.png");
  EXPECT_EQ(prefs().value(preference_keys::kCurrentProfile), json(1));  // no current_avatar
  EXPECT_EQ(state().currentFrame(), 3);
  EXPECT_EQ(state().gamesPlayed(), 17);
  EXPECT_EQ(state().hearts(), 44);
  EXPECT_EQ(state().ownedFrames(), (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(state().giftHeartsLeft(), 4);
  EXPECT_EQ(state().heartRefillSeconds(), 0);
  EXPECT_EQ(state().friends(), (std::vector<std::string>{"f1", "f2"}));
  EXPECT_EQ(state().pendingFriendRequests(), 1U);
  EXPECT_TRUE(state().heartPollRunning());
  EXPECT_NE(net_.findDownload("pic"), nullptr);

  const auto* token = net_.findRequest("connector.entryHandler.updateToken");
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(token->body, (json{{"uid", "u1"}, {"token", std::string(kPlaceholderPushToken)}}));
  answer("connector.entryHandler.getChat", json::parse(R"({"chat": [["f1", "a", "b"], ["f2", "c"]]})"));
  // Two texts in f1's group make two unread messages; f2 has one.
  EXPECT_EQ(state().unreadCount("f1"), 2);
  EXPECT_EQ(state().unreadCount("f2"), 1);
  EXPECT_EQ(state().chatHistory("f1"),
            (std::vector<ChatMessage>{ChatMessage::received("f1", "a"), ChatMessage::received("f1", "b")}));

  // Nothing saved: the progress is saved and the archive fetched by the way that goes on after a failure.
  EXPECT_EQ(state().savedProgress()->currentChallenge, "w1");
  EXPECT_EQ(status(), "Getting things ready\u2026");
  finishDownload("challenge.zip");
  EXPECT_EQ(net_.unzipped, (std::vector<std::string>{"challenge.zip"}));
  // Put here before the download is finished, because its callback reads the file.
  net_.files["leaderboard.txt"] = json::parse(R"([{"user_id": "t1", "username": "Top", "g": 50}])");
  finishDownload("leaderboard.txt");
  ASSERT_EQ(state().topGuessers().size(), 1U);

  // Only f1's picture is missing.
  const auto* pics = net_.findRequest("connector.entryHandler.getUserProfilePic");
  ASSERT_NE(pics, nullptr);
  EXPECT_EQ(pics->body, (json{{"userArray", {"f1"}}}));
  answer("connector.entryHandler.getUserProfilePic",
         json::parse(R"([{"uid": "f1", "pic": "https://p/f1"}])"));
  // A picture that fails to arrive counts as settled too; otherwise one bad address would keep the
  // player from the menu.
  finishDownload("f1fpic", false);
  t_.advance(100);
  EXPECT_EQ(t_.engine().scenes().currentName(), scene_names::kMainMenu);
  EXPECT_EQ(menusMade_, 1);
}

TEST_F(LoadingSceneTest, WithAMainMenuTheSceneLeavesOnceAfterItsLastStep) {
  registerMenu();
  connectOnce();
  auto reply = fullReply();
  // Without progress the archive step falls away, and without friends the picture step.
  reply["details"].erase("progress");
  reply["details"]["friends"] = {{"friends", json::array()}};
  join(reply);
  // No progress: straight to the leaderboard; no friends: straight to the menu after it.
  EXPECT_EQ(net_.findDownload("challenge.zip"), nullptr);
  // A leaderboard that fails does not hold the scene back.
  finishDownload("leaderboard.txt", false);
  t_.advance(100);
  EXPECT_EQ(t_.engine().scenes().currentName(), scene_names::kMainMenu);
  EXPECT_EQ(scene(), nullptr);
  EXPECT_EQ(menusMade_, 1);
}

TEST_F(LoadingSceneTest, ANoPictureEntryLeavesAtOnceAndTheDownloadsDoNotLeaveAgain) {
  registerMenu();
  connectOnce();
  auto reply = fullReply();
  reply["details"].erase("progress");
  reply["details"]["friends"] = {{"friends", {"a", "b", "c"}}};
  join(reply);
  finishDownload("leaderboard.txt");
  // Entry a has no real picture, which makes the scene leave without waiting for b and c.
  answer("connector.entryHandler.getUserProfilePic",
         json::parse(R"([{"uid": "a", "pic": "defualt"}, {"uid": "b", "pic": "https://p/b"},
                         {"uid": "c", "pic": "https://p/c"}])"));
  t_.advance(100);
  EXPECT_EQ(t_.engine().scenes().currentName(), scene_names::kMainMenu);
  ASSERT_NE(net_.findDownload("bfpic"), nullptr);
  ASSERT_NE(net_.findDownload("cfpic"), nullptr);
  // These end after the scene has gone; leaving a second time would raise menusMade_ to 2.
  finishDownload("bfpic");
  finishDownload("cfpic");
  t_.advance(100);
  EXPECT_EQ(menusMade_, 1);
}

TEST_F(LoadingSceneTest, TheWeeklyChallengeIsFetchedOnlyWhenNeeded) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;  // the saved challenge
    bool tilePresent;
    bool fetchFails;
    bool fetched;
    bool leaderboard;  // the leaderboard step follows
  };
  // The archive is fetched when the saved challenge differs or its tile is missing. After a
  // failure way A, with an older challenge saved, stops before the leaderboard, while way B, with
  // nothing saved, goes on to it.
  for (const Case& c : {
           Case{"same challenge, tiles here", "w1", true, false, false, true},
           Case{"same challenge, tiles gone", "w1", false, false, true, true},
           Case{"another challenge, way A fails", "w0", true, true, true, false},
           Case{"nothing saved, way B fails", std::nullopt, true, true, true, true},
       }) {
    SCOPED_TRACE(c.name);
    TestGame t({});
    FakeLoadingNetwork net;
    if (c.stored)
      t.game().preferences().save(preference_keys::kProgress, json{{"currentChallenge", *c.stored}});
    const auto tile = t.directories_.temporary / "Weeklyimage_01.png";
    if (c.tilePresent) std::ofstream(tile) << "x";
    t.game().attachLoadingNetwork(&net);
    net.statusReply(platform::HttpResponse{.status = 0, .error = "offline"});
    net.answerProbe(true);
    net.listeners.onJoin(EntryReply::read(fullReply()));
    // No main menu is registered in this game, so the loading scene is expected to be still the
    // current one.
    auto* loading = dynamic_cast<LoadingScene*>(t.engine().scenes().current());
    ASSERT_NE(loading, nullptr);
    const auto* archive = net.findDownload("challenge.zip");
    EXPECT_EQ(archive != nullptr, c.fetched);
    EXPECT_EQ(loading->status() == "Getting things ready\u2026", c.fetched);
    if (archive != nullptr) {
      // An old tile never stands for a challenge that is being fetched.
      EXPECT_FALSE(std::filesystem::exists(tile));
      if (c.fetchFails) {
        archive->failed();
      } else {
        archive->done();
      }
    }
    EXPECT_EQ(net.findDownload("leaderboard.txt") != nullptr, c.leaderboard);
    // Way A leaves the saved "w0" in place after the failure, whereas with nothing saved "w1" is
    // stored although the archive did not come.
    EXPECT_EQ(t.game().playerState()->savedProgress()->currentChallenge, c.stored.value_or("w1"));
  }
}

}  // namespace
}  // namespace varnolo::game
