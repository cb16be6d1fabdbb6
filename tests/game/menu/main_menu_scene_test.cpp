/*
 * Runs the main menu scene against a fake client, a fake network and a fake connect step. A test
 * first fills the store or the preferences, enters the menu, then answers requests, pushes lobby
 * messages or advances time, and reads the outcome from the store, the preferences, the views and
 * the logged events. Pressing play requests a probe file: an answer with the socket open leads to
 * the round, while a failed transfer or a closed socket leads to a reconnect. State that entering
 * should pick up has to be saved before enter() is called.
 */
#include "game/menu/main_menu_scene.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/account/player_state.hpp"
#include "game/foundation/preferences.hpp"
#include "game/menu/menu_fixture.hpp"
#include "game/network/connect_procedure.hpp"
#include "game/network/routes.hpp"
#include "game/round/drawing_replayer.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;
using testing::MenuFixture;

// The end of the URL that play requests to find out whether there is a network. The tests match
// transfers by this ending.
constexpr std::string_view kProbeFile = "aa/donotdelete.txt";

class MainMenuSceneTest : public ::testing::Test {
 protected:
  MenuFixture m_;
};

// The routes of the requests sent so far, in order.
std::vector<std::string> routesSent(const testing::FakeClient& client) {
  std::vector<std::string> out;
  for (const auto& r : client.requests) out.push_back(r.route);
  return out;
}

TEST_F(MainMenuSceneTest, EnteringFromTheLoadingSceneSetsTheMenuUp) {
  // Starts from the opposite state: the flag is false, the replayer holds two points and the count
  // is 4. The checks below can then pass only if entering changed them.
  m_.game().backToExit = false;
  m_.game().replayer().setData({DrawingPoint{}, DrawingPoint{}});
  m_.preferences().save(preference_keys::kGamesCount, 4);
  m_.enter();

  EXPECT_EQ(m_.listening.times("mainmenu_start.mp3"), 1);
  EXPECT_TRUE(m_.game().backToExit);
  EXPECT_TRUE(m_.menu->playBtnFlag());
  EXPECT_EQ(m_.game().replayer().total(), 0);
  EXPECT_EQ(m_.logged("action_MainMenuScene"), 1);
  EXPECT_EQ(m_.preferences().value(preference_keys::kGamesCount), json(5));
  // The progress fetch goes out before the profile's; no reward is pending.
  const auto sent = routesSent(m_.client());
  const auto progress = std::find(sent.begin(), sent.end(), routes::kGetProgressData);
  const auto profile = std::find(sent.begin(), sent.end(), routes::kGetProfileData);
  // Both routes must be found before they are compared. A missing profile request would give the
  // end iterator, which lies after any found one, and the order check would pass wrongly.
  ASSERT_NE(progress, sent.end());
  ASSERT_NE(profile, sent.end());
  EXPECT_LT(progress, profile);
  EXPECT_TRUE(m_.client().sentOn(routes::kGiveVideoReward).empty());
}

TEST_F(MainMenuSceneTest, ComingBackFromARoundPlaysNoStartSound) {
  for (const bool play : {true, false}) {
    // A fresh fixture for each value, because the games count is saved: on a shared one the second
    // visit would read 2 instead of 1.
    MenuFixture m;
    m.enter(MainMenuParams{play});
    EXPECT_EQ(m.listening.times("mainmenu_start.mp3"), 0) << "play " << play;
    EXPECT_EQ(m.preferences().value(preference_keys::kGamesCount), json(1)) << "a first visit counts one";
  }
}

TEST_F(MainMenuSceneTest, AVideoWatchedOfflineIsClaimedAtCreate) {
  // A value of 1 marks a watched video whose reward is still to be claimed. It is saved before
  // entering because the claim goes out while the scene is set up.
  m_.preferences().save(preference_keys::kAdWatched, 1);
  m_.enter();
  const auto claims = m_.client().sentOn(routes::kGiveVideoReward);
  ASSERT_EQ(claims.size(), 1U);
  EXPECT_EQ(claims[0]["uid"], "player-1");
  EXPECT_EQ(claims[0]["from"], "player-1");
  // The reply settles the claim: the flag goes back to 0, so the same video is not claimed again,
  // and the 1800 seconds reach the store.
  m_.client().answer(routes::kGiveVideoReward, {{"sec", 1800}});
  EXPECT_EQ(m_.preferences().value(preference_keys::kAdWatched), json(0));
  EXPECT_EQ(m_.player().rewardVideoSeconds(), 1800);
}

// Friends lists as the store holds them before each push.
struct PushCase {
  std::string name;
  json push;
  // These last three fields are what the store must hold after the push; the name is printed when
  // a check fails.
  std::optional<std::int64_t> hearts;
  std::vector<std::string> friends;
  std::vector<std::string> pending;
};

TEST_F(MainMenuSceneTest, LobbyPushesChangeTheStoreByTheirFirstKind) {
  const std::vector<std::string> friends{"f1"};
  const std::vector<std::string> pending{"p1"};
  // The shape of "pendingFrnds" depends on the kind of push. For an added or blocked friend it is
  // an object that may hold "friends" and "pendingFrnds", and a list it lacks stays as stored. For
  // an unfriend it is the new friends list itself, as an array or as JSON text, and for a friend
  // request it is the new pending list. A push with "sendedHearts" is handled as hearts alone, so
  // the unfriend in the fourth case leaves the friends untouched.
  const std::vector<PushCase> cases{
      {"hearts total", {{"sendedHearts", true}, {"hearts", 42}}, 42, friends, pending},
      {"hearts without a total keep it", {{"sendedHearts", true}}, 10, friends, pending},
      {"hearts of the wrong type keep it",
       {{"sendedHearts", true}, {"hearts", "lots"}},
       10,
       friends,
       pending},
      {"hearts come first",
       {{"sendedHearts", true},
        {"hearts", 3},
        {"name", "unfriend"},
        {"uid", "player-1"},
        {"pendingFrnds", json::array()}},
       3,
       friends,
       pending},
      {"added as a friend",
       {{"name", "addAsfriend"},
        {"uid", "player-1"},
        {"pendingFrnds", {{"friends", {"f1", "f2"}}, {"pendingFrnds", json::array()}}}},
       10,
       {"f1", "f2"},
       {}},
      {"added, friends only",
       {{"name", "addAsfriend"}, {"uid", "player-1"}, {"pendingFrnds", {{"friends", {"f3"}}}}},
       10,
       {"f3"},
       pending},
      {"added for someone else",
       {{"name", "addAsfriend"}, {"uid", "player-2"}, {"pendingFrnds", {{"friends", {"f9"}}}}},
       10,
       friends,
       pending},
      {"blocked",
       {{"name", "blockFriend"}, {"uid", "player-1"}, {"pendingFrnds", {{"friends", json::array()}}}},
       10,
       {},
       pending},
      {"unfriended",
       {{"name", "unfriend"}, {"uid", "player-1"}, {"pendingFrnds", {"f4"}}},
       10,
       {"f4"},
       pending},
      {"unfriended as JSON text",
       {{"name", "unfriend"}, {"uid", "player-1"}, {"pendingFrnds", "[\"f5\"]"}},
       10,
       {"f5"},
       pending},
      {"someone else unfriended",
       {{"name", "unfriend"}, {"uid", "player-2"}, {"pendingFrnds", {"f4"}}},
       10,
       friends,
       pending},
      {"friend request, whoever it names",
       {{"friendRequest", true}, {"uid", "player-2"}, {"pendingFrnds", {"p1", "p2"}}},
       10,
       friends,
       {"p1", "p2"}},
      {"round push", {{"drawingFileData", true}}, 10, friends, pending},
  };
  m_.enter();
  for (const auto& c : cases) {
    // The scene is entered once for all cases, so the store is put back before each push.
    // Otherwise a case would start from what the one before it left.
    m_.player().setHearts(10);
    m_.player().setFriends(friends);
    m_.player().setPendingFriends(pending);
    m_.push(c.push);
    EXPECT_EQ(m_.player().hearts(), c.hearts) << c.name;
    EXPECT_EQ(m_.player().friends(), c.friends) << c.name;
    EXPECT_EQ(m_.player().pendingFriends(), c.pending) << c.name;
  }
}

TEST_F(MainMenuSceneTest, PrivateMessagesJoinTheSendersHistoryOfAtMostAHundred) {
  m_.enter();
  const json message{{"sendMessage", true}, {"sndID", "friend-1"}, {"msg", "hello"}, {"uid", "player-1"}};
  m_.push(message);
  ASSERT_EQ(m_.player().chatHistory("friend-1").size(), 1U);
  EXPECT_EQ(m_.player().chatHistory("friend-1")[0], ChatMessage::received("friend-1", "hello"));
  EXPECT_EQ(m_.player().unreadCount("friend-1"), 1);

  for (int i = 0; i < 99; ++i) m_.player().appendChat(ChatMessage::received("friend-1", std::to_string(i)));
  // One received message and 99 appended ones make 100, so this push is the 101st. The oldest,
  // "hello", drops out and "0" becomes the first. The push has no "uid" and is still kept. The
  // unread count reaches 2, not 101, because appending straight to the store does not raise it.
  m_.push({{"sendMessage", true}, {"sndID", "friend-1"}, {"msg", "newest"}});
  const auto history = m_.player().chatHistory("friend-1");
  ASSERT_EQ(history.size(), 100U);
  EXPECT_EQ(history.front().msg, "0");
  EXPECT_EQ(history.back().msg, "newest");
  EXPECT_EQ(m_.player().unreadCount("friend-1"), 2);

  // A message for another receiver is not ours to keep.
  m_.push({{"sendMessage", true}, {"sndID", "friend-2"}, {"msg", "psst"}, {"uid", "player-9"}});
  EXPECT_TRUE(m_.player().chatHistory("friend-2").empty());
  EXPECT_EQ(m_.player().unreadCount("friend-2"), 0);
}

TEST_F(MainMenuSceneTest, ProfileReplyFillsTheStatisticsAndAnalytics) {
  // The friends figure is the length of this stored list; the reply below carries no such number.
  m_.player().setFriends(std::vector<std::string>{"a", "b", "c"});
  m_.enter();
  // "words_guessed" and "correctGuesses" differ by one so that they can be told apart: the menu
  // shows 30, while the analytics property gets 31.
  m_.client().answer(routes::kGetProfileData, {{"best_rank", 3},
                                               {"fastest_guess", 850},
                                               {"games_played", 12},
                                               {"consicutive_games", 4},
                                               {"hearts_sent", 7},
                                               {"hearts_received", 9},
                                               {"words_guessed", 30},
                                               {"correctGuesses", 31}});
  const auto& stats = *m_.menu->stats();
  EXPECT_EQ(stats.bestRank->text(), "3");
  EXPECT_EQ(stats.fastestGuess->text(), "0s 850ms");
  EXPECT_EQ(stats.gamesPlayed->text(), "12");
  EXPECT_EQ(stats.consecutiveGames->text(), "4");
  EXPECT_EQ(stats.heartsSent->text(), "7");
  EXPECT_EQ(stats.heartsReceived->text(), "9");
  EXPECT_EQ(stats.correctGuesses->text(), "30");
  EXPECT_EQ(stats.friends->text(), "3");
  const auto& properties = m_.screen.net.game.firebase_.properties();
  EXPECT_EQ(properties.at("guesses_correct"), "31");
  EXPECT_EQ(properties.at("games_count"), "12");
  EXPECT_EQ(properties.at("games_consecutive_count"), "4");
  EXPECT_EQ(properties.at("friends_count"), "3");
}

TEST_F(MainMenuSceneTest, FastestGuessReadsSecondsAndMilliseconds) {
  // The time splits at 1000: 12345 gives 12 seconds and 345 milliseconds. The milliseconds are not
  // padded, so 5 reads "0s 5ms". A reply of zero reads "0s 0ms", whereas a missing figure reads
  // plain "0".
  const std::vector<std::pair<json, std::string>> cases{
      {{{"fastest_guess", 12345}}, "12s 345ms"},
      {{{"fastest_guess", 5}}, "0s 5ms"},
      {{{"fastest_guess", 0}}, "0s 0ms"},
      {json::object(), "0"},
  };
  m_.enter();
  for (const auto& [reply, shown] : cases) {
    m_.menu->fetchProfileData();
    m_.client().answer(routes::kGetProfileData, reply);
    EXPECT_EQ(m_.menu->stats()->fastestGuess->text(), shown) << reply.dump();
    EXPECT_EQ(m_.menu->stats()->bestRank->text(), "0") << "a missing figure shows 0";
  }
}

TEST_F(MainMenuSceneTest, ARefusalKeepsTheStoredProfileAndProgress) {
  ProfileRecord stored;
  stored.bestRank = 2;
  m_.player().setProfile(stored);
  // Saved before entering, so there is something that a refused reply could overwrite.
  const json progress{{"max", 10}, {"present", 4}, {"link", "https://files.example.com/c.zip"}};
  m_.preferences().save(preference_keys::kProgress, progress);
  m_.enter();

  m_.client().answer(routes::kGetProfileData, {{"code", 500}});
  // The refusal carries details with 1 of 1 done. Had they been used, the stored progress would
  // have changed and the two entries checked last would exist.
  m_.client().answer(routes::kGetProgressData, {{"code", 500}, {"details", {{"max", 1}, {"present", 1}}}});
  ASSERT_TRUE(m_.player().profile());
  EXPECT_EQ(m_.player().profile()->bestRank, 2);
  EXPECT_EQ(m_.preferences().value(preference_keys::kProgress), progress);
  EXPECT_FALSE(m_.preferences().value(preference_keys::kAchieve));
  EXPECT_FALSE(m_.preferences().value(preference_keys::kWeekFlag));
}

TEST_F(MainMenuSceneTest, ProgressReplyStoresTheChallengeAndWhetherItIsComplete) {
  struct Case {
    json details;
    json achieve;
    bool complete;
  };
  // The challenge is complete once "present" reaches "max". The completed figure is capped at the
  // total, so 14 of 10 is stored as 10 of 10.
  const std::vector<Case> cases{
      {{{"max", 10}, {"present", 9}, {"text", "Guess 10 words"}},
       {{"TotalAchievements", 10}, {"CompletedAchievements", 9}},
       false},
      {{{"max", 10}, {"present", 10}}, {{"TotalAchievements", 10}, {"CompletedAchievements", 10}}, true},
      {{{"max", 10}, {"present", 14}}, {{"TotalAchievements", 10}, {"CompletedAchievements", 10}}, true},
  };
  m_.enter();
  for (const auto& c : cases) {
    m_.menu->fetchProgressData();
    m_.client().answer(routes::kGetProgressData, {{"details", c.details}});
    // The details are stored as they came, so the 14 survives here even though the achievement
    // entry is capped.
    EXPECT_EQ(m_.preferences().value(preference_keys::kProgress), c.details);
    EXPECT_EQ(m_.preferences().value(preference_keys::kAchieve), c.achieve) << c.details.dump();
    EXPECT_EQ(m_.preferences().value(preference_keys::kWeekFlag), json(c.complete)) << c.details.dump();
  }
}

TEST_F(MainMenuSceneTest, PlayIgnoresPressesInItsFirst700MsAndASecondPressWhileItWorks) {
  m_.enter();
  auto button = m_.menu->menuView()->playButton();
  ASSERT_TRUE(button);
  // 600 ms lies inside the 700 ms during which presses are ignored, so neither an event nor a
  // probe may follow.
  m_.advance(600);
  m_.tap(*button.get());
  EXPECT_EQ(m_.logged("button_play"), 0);
  EXPECT_FALSE(m_.network().pending(kProbeFile));

  // Now 800 ms have passed since entering and the press counts. It lowers the play flag, which
  // stays down while the probe is unanswered, so the next tap does nothing.
  m_.advance(200);
  m_.tap(*button.get());
  EXPECT_EQ(m_.logged("button_play"), 1);
  EXPECT_FALSE(m_.menu->playBtnFlag());
  m_.tap(*button.get());
  EXPECT_EQ(m_.logged("button_play"), 1);
  // Counting the transfers shows that the second press sent no probe of its own, which the event
  // count alone would not prove.
  EXPECT_EQ(std::count_if(m_.network().transfers.begin(), m_.network().transfers.end(),
                          [](const auto& t) { return t.url.ends_with(kProbeFile); }),
            1);
}

TEST_F(MainMenuSceneTest, PlayWithAJoinedClientLeavesForTheRoundKeepingAnUntickedRefillTime) {
  // Stored before entering and compared after the scene change. Barely 50 ms pass in between, so
  // the value must come through unchanged.
  m_.player().setHeartRefillSeconds(120);
  m_.enter();
  m_.menu->startGame();
  // A 404 is enough here: the probe asks whether a server can be reached, not whether the file
  // exists.
  m_.network().answer(kProbeFile, 404);
  // Gives the scene change time to run; after it the round is the current scene and the menu is
  // gone from the scene list.
  m_.advance(50);
  EXPECT_EQ(m_.roundsMade, 1);
  EXPECT_EQ(m_.screen.engine().scenes().currentName(), scene_names::kRound);
  EXPECT_EQ(m_.screen.engine().scenes().find(std::string(scene_names::kMainMenu)), nullptr);
  EXPECT_EQ(m_.player().heartRefillSeconds(), 120);
  EXPECT_TRUE(m_.connects.empty());
}

TEST_F(MainMenuSceneTest, PlayWithoutANetworkReconnectsAndThenPlays) {
  m_.enter();
  m_.menu->startGame();
  // Status 0 with the last argument set stands for a transfer that failed, as opposed to the 404
  // and 200 used elsewhere, which count as a working network.
  m_.network().answer(kProbeFile, 0, {}, true);
  ASSERT_EQ(m_.connects.size(), 1U);
  EXPECT_TRUE(m_.menu->reconnecting());
  EXPECT_FALSE(m_.menu->menuView()->playButton()->visible());
  // The player cannot start a second play while the first reconnects.
  m_.menu->startGame();
  EXPECT_EQ(m_.logged("button_play"), 1);

  // Ending the reconnect runs the play action again without a press, which is why the event is
  // logged a second time and a new probe waits for its answer.
  m_.finishConnect();
  EXPECT_FALSE(m_.menu->reconnecting());
  EXPECT_TRUE(m_.menu->menuView()->playButton()->visible());
  // The play action runs again and finds the network this time.
  EXPECT_EQ(m_.logged("button_play"), 2);
  m_.network().answer(kProbeFile, 200);
  m_.advance(50);
  EXPECT_EQ(m_.roundsMade, 1);
}

TEST_F(MainMenuSceneTest, PlayWithAClosedSocketReconnectsFirst) {
  m_.enter();
  m_.menu->startGame();
  // The socket closes after the press but before the probe is answered. It was open at the press,
  // so its state has to be read when the answer arrives. The good 200 does not help: a reconnect
  // starts and no round is made.
  m_.client().open = false;
  m_.network().answer(kProbeFile, 200);
  EXPECT_EQ(m_.connects.size(), 1U);
  EXPECT_EQ(m_.roundsMade, 0);
}

TEST_F(MainMenuSceneTest, ALostConnectionReconnectsAndRestoresTheMenu) {
  m_.preferences().save(preference_keys::kAdWatched, 1);
  m_.enter();
  m_.client().answer(routes::kGiveVideoReward, json::object());
  // The first claim has been answered, so the flag is set again to leave a second video pending.
  // The reconnect has to send that claim, which brings the total to 2.
  m_.preferences().save(preference_keys::kAdWatched, 1);
  // The drop alone starts the reconnect; nobody has pressed play.
  m_.client().drop();
  ASSERT_EQ(m_.connects.size(), 1U);
  EXPECT_TRUE(m_.menu->reconnecting());

  // The client joins before the connect step finishes, so the menu finds a joined client when it
  // restores itself.
  m_.client().join({{"uid", "player-1"}, {"details", json::object()}});
  m_.finishConnect();
  EXPECT_FALSE(m_.menu->reconnecting());
  EXPECT_TRUE(m_.menu->playBtnFlag());
  EXPECT_FALSE(m_.network().pending(kProbeFile)) << "no play without a press";
  EXPECT_EQ(m_.client().sentOn(routes::kGiveVideoReward).size(), 2U) << "the pending video is claimed again";
  // The menu's listeners are back: a push reaches the store.
  m_.push({{"sendedHearts", true}, {"hearts", 77}});
  EXPECT_EQ(m_.player().hearts(), 77);
}

TEST_F(MainMenuSceneTest, TheHeartCounterFollowsTheStore) {
  m_.enter();
  const auto& counter = m_.menu->heartCounter();
  ASSERT_TRUE(counter.heartCount);
  EXPECT_EQ(counter.heartCount->text(), "0");
  m_.player().setHearts(25);
  // The counter may take up to half a second to catch up with the store.
  m_.advance(500);
  EXPECT_EQ(counter.heartCount->text(), "25");
}

TEST_F(MainMenuSceneTest, TheTopGuessersAreFetchedEvery30Seconds) {
  m_.enter();
  // The clock starts at entering, so the first request is due at 30000 ms. The second one, for the
  // file that does not parse, comes after another 30000 ms.
  m_.advance(30000);
  ASSERT_TRUE(m_.network().pending(ConnectProcedure::kLeaderboardPath));
  m_.network().answer(ConnectProcedure::kLeaderboardPath, 200,
                      R"([{"user_id":"u1","username":"Ann","g":4}])"
                      "\n");
  ASSERT_EQ(m_.player().topGuessers().size(), 1U);
  EXPECT_EQ(m_.player().topGuessers()[0].userId, "u1");

  // A file that does not parse keeps the list.
  m_.advance(30000);
  m_.network().answer(ConnectProcedure::kLeaderboardPath, 200, "not json\n");
  EXPECT_EQ(m_.player().topGuessers().size(), 1U);
}

TEST_F(MainMenuSceneTest, LeavingStopsEveryTimerOfTheMenu) {
  m_.enter();
  // Removing the scene has to end its timers and its listening to the client. Anything left
  // running would act for a menu that is gone.
  m_.screen.engine().scenes().removeScene(std::string(scene_names::kMainMenu));
  m_.player().setHearts(5);
  // 31 seconds go past the 30-second fetch of the top guessers, so a timer still alive would have
  // sent a request. The changed hearts give a leftover counter update something to react to.
  m_.advance(31000);
  EXPECT_FALSE(m_.network().pending(ConnectProcedure::kLeaderboardPath));
  // With the menu gone, a lost connection must not start the reconnect that it starts while the
  // menu is up.
  m_.client().drop();
  EXPECT_TRUE(m_.connects.empty());
}

}  // namespace
}  // namespace varnolo::game
