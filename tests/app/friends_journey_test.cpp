#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "game/friends/friend_roster.hpp"
#include "game/friends/friend_row.hpp"
#include "game/friends/friend_row_list.hpp"
#include "game/friends/friends_panel.hpp"
#include "game/friends/panel_notices.hpp"
#include "game/friends/private_chat.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"
#include "game/network/server_link.hpp"
#include "game/round/in_game_screen.hpp"
#include "support/local_server_journey.hpp"

namespace varnolo {
namespace {

// Real seconds of the local server's rounds.
constexpr double kRoundSeconds = 45;
constexpr double kCountdownSeconds = 10;
// A run of taps starts with at least this long left of the round, so that no round end drops a tap.
constexpr double kCalmSeconds = 12;

// Two signed-in players and a guest in the round's friends panel, over real loopback sockets: finding each
// other, a request and its acceptance, private messages both ways (one while the other is away), the unread
// badges and outside bubbles, the history across a restart and across rounds, unfriending and blocking.
class FriendsJourney : public testing::LocalServerJourney {
 protected:
  FriendsJourney()
      : LocalServerJourney(
            {.folderPrefix = "varnolo-friends",
             .seed = 13,
             .round = {.roundSeconds = kRoundSeconds, .countdownSeconds = kCountdownSeconds, .bots = 1},
             .localSignIn = true}) {}

  static game::FriendsPanel* panel(Device& who) {
    auto* round = who.round();
    return round != nullptr && round->screen() != nullptr ? &round->screen()->friendsPanel() : nullptr;
  }
  static game::FriendRow* rowOf(Device& who, const std::string& friendId) {
    auto* p = panel(who);
    return p != nullptr && p->roster() != nullptr ? p->roster()->friendRow(friendId) : nullptr;
  }
  // Waits until the round has a while left and takes input.
  void calm(Device& who) {
    ASSERT_TRUE(runUntil(
        [&] {
          auto* round = who.round();
          return round != nullptr && round->leaderboard() == nullptr && !round->ui().disableFlag &&
                 round->roundSecondsLeft().value_or(0) > kCalmSeconds;
        },
        kRoundSeconds + kCountdownSeconds + 10));
  }
  static std::string idOf(Device& who) { return who.player().localId().value_or(""); }
  // Into the round, where the panel lives.
  static std::string enterRound() {
    return "wait Playup\nsleep 800\ntap Playup\nwait friendsbuttonopenup\nsleep 800\n";
  }
  [[nodiscard]] server::Player stored(Device& who) const {
    return *server().rules().players().find(idOf(who));
  }
  // The taps that type lower-case letters on the game's keyboard.
  static std::string lowerCase(const std::string& letters) {
    std::string lines;
    for (char c : letters) lines += std::string("tap small") + c + "up\n";
    return lines;
  }
};

TEST_F(FriendsJourney, TwoPlayersBecomeFriendsChatAndPartWays) {
  Device& a = device(true);
  Device& b = device(true);
  play(a, signInFromBadge(kAda) + chooseName("AdaDraws") + "wait AdaDraws\n");
  play(b, signInFromBadge(kBruno) + chooseName("BrunoSketch") + "wait BrunoSketch\n");
  const std::string adaId = idOf(a), brunoId = idOf(b);
  play(a, enterRound());
  play(b, enterRound());

  // Ada opens the panel, finds Bruno by name on the game's keyboard and asks him.
  calm(a);
  play(a, "tap friendsbuttonopenup\nsleep 600\nshot friends-panel-empty.png\ntap searchtab\nsleep 300\n" +
              lowerCase("bru") + "wait BrunoSketch\nsleep 500\nshot friends-search.png\ntap addfriend2up\n" +
              "sleep 300\nshot friends-search-sent.png\n");

  // Bruno sees the badge on the closed panel, opens it and accepts.
  ASSERT_TRUE(runUntil([&] { return b.player().pendingFriends().size() == 1; }, 5));
  calm(b);
  play(b,
       "sleep 1500\nshot friends-request-badge.png\ntap friendsbuttonopenup\nwait acceptup\nsleep 300\n"
       "shot friends-request-row.png\ntap acceptup\nwait Playertab\n");
  EXPECT_EQ(b.player().friends(), std::vector<std::string>{adaId});
  calm(b);
  play(b, "tap friendsbuttoncloseup\nsleep 800\n");

  // Ada's row arrives with the acceptance; she closes the search and writes, with an emoji.
  calm(a);
  play(a, "tap closesearchup\nwait Playertab\nsleep 300\nshot friends-row.png\ntap Playertab\nsleep 800\n" +
              lowerCase("hi") + "tap spaceup\ntap 123up\ntap emoji1up\ntap ABCdown\ntap sendup\nsleep 300\n" +
              "shot friends-chat-sent.png\n");
  EXPECT_EQ(a.player().friends(), std::vector<std::string>{brunoId});
  const std::string greeting = std::string("hi ") + "\U0001F600";
  ASSERT_TRUE(runUntil([&] { return rowOf(b, adaId) != nullptr && rowOf(b, adaId)->unreadCount() == 1; }, 5));
  // Bruno's panel is closed: the badge in the corner, an outside bubble, the row's own count.
  play(b, "sleep 300\nshot friends-outside-bubble.png\n");
  EXPECT_EQ(b.player().unreadCount(adaId), 1);
  EXPECT_EQ(panel(b)->badge()->text(), "1");

  // Bruno opens the panel and the chat, reads and answers.
  calm(b);
  play(b,
       "tap friendsbuttonopenup\nsleep 600\nshot friends-unread-row.png\ntap Playertab\nsleep 800\n"
       "shot friends-chat-history.png\n" +
           lowerCase("yo") + "tap sendup\nsleep 300\n");
  EXPECT_EQ(b.player().unreadCount(adaId), 0);
  ASSERT_TRUE(runUntil([&] { return a.player().chatHistory(brunoId).size() == 2; }, 5));
  play(a, "sleep 300\nshot friends-chat-received.png\n");
  EXPECT_EQ(a.player().chatHistory(brunoId).back().msg, "yo");
  EXPECT_EQ(b.player().chatHistory(adaId).front().msg, greeting);

  // Bruno is away for a few seconds; Ada's message waits for him and reaches his open chat on his return.
  calm(a);
  play(b, "suspend\n");
  play(a, lowerCase("ok") + "tap sendup\nsleep 2000\n");
  play(b, "resume\nsleep 2000\n");
  ASSERT_EQ(b.player().chatHistory(adaId).size(), 3U);
  EXPECT_EQ(b.player().chatHistory(adaId).back().msg, "ok");
  EXPECT_EQ(rowOf(b, adaId)->chat()->bubbleCount(), 3U);

  // A round ends and the next begins while Ada's panel and chat stay open.
  auto* firstRound = a.round();
  ASSERT_TRUE(runUntil([&] { return a.round() != nullptr && a.round()->leaderboard() != nullptr; },
                       kRoundSeconds + kCountdownSeconds + 10));
  play(a, "sleep 1500\nshot friends-panel-leaderboard.png\n");
  ASSERT_TRUE(runUntil([&] { return a.round()->leaderboard() == nullptr; }, kCountdownSeconds + 10));
  play(a, "sleep 2500\nshot friends-panel-next-round.png\n");
  EXPECT_EQ(a.round(), firstRound);
  EXPECT_TRUE(a.round()->ui().closeSlideFlag);
  ASSERT_NE(rowOf(a, brunoId), nullptr);
  EXPECT_TRUE(rowOf(a, brunoId)->chatViewsOpen());

  // A hundred more: the newest hundred outlive a restart and come back in the chat.
  for (int i = 0; i < 100; ++i) {
    a.game->link()->facade().request(game::routes::kSendMessage,
                                     {{"msg", "note " + std::to_string(i)}, {"uid", brunoId}}, {});
    runUntil([] { return false; }, 0.1);
  }
  ASSERT_TRUE(runUntil([&] { return b.player().chatHistory(adaId).back().msg == "note 99"; }, 10));
  restart(b, true);
  play(b, enterRound());
  EXPECT_EQ(b.player().friends(), std::vector<std::string>{adaId});
  calm(b);
  play(b,
       "tap friendsbuttonopenup\nwait Playertab\ntap Playertab\nsleep 1000\n"
       "shot friends-history-after-restart.png\n");
  const auto kept = b.player().chatHistory(adaId);
  ASSERT_EQ(kept.size(), 100U);
  EXPECT_EQ(kept.front().msg, "note 0");
  ASSERT_NE(rowOf(b, adaId), nullptr);
  EXPECT_EQ(rowOf(b, adaId)->chat()->bubbleCount(), 100U);

  // Bruno unfriends Ada; her row goes once she closes her open chat.
  calm(b);
  play(b,
       "tap menubutton\nsleep 300\nshot friends-menu.png\ntap unfriendup\nwait yesup\n"
       "shot friends-unfriend.png\ntap yesup\nsleep 1500\n");
  EXPECT_EQ(panel(b)->rowList()->getObject(adaId), nullptr);
  EXPECT_TRUE(b.player().friends().empty());
  play(a, "sleep 1000\n");
  EXPECT_NE(panel(a)->rowList()->getObject(brunoId), nullptr);
  calm(a);
  play(a, "tap Playertab\nsleep 1500\n");
  EXPECT_EQ(panel(a)->rowList()->getObject(brunoId), nullptr);
  EXPECT_TRUE(a.player().friends().empty());

  // Friends again, then Bruno blocks Ada: both rows go.
  calm(a);
  play(a,
       "tap searchtab\nsleep 300\n" + lowerCase("bru") + "wait BrunoSketch\ntap addfriend2up\nsleep 300\n");
  calm(b);
  play(b, "wait acceptup\ntap acceptup\nwait Playertab\n");
  calm(a);
  play(a, "tap closesearchup\nwait Playertab\n");
  calm(b);
  play(b,
       "tap Playertab\nsleep 800\ntap menubutton\nsleep 300\ntap blockup\nwait yesup\n"
       "shot friends-block.png\ntap yesup\nsleep 1500\nshot friends-after-block.png\n");
  EXPECT_EQ(panel(b)->rowList()->getObject(adaId), nullptr);
  ASSERT_TRUE(runUntil([&] { return panel(a)->rowList()->getObject(brunoId) == nullptr; }, 5));
  EXPECT_TRUE(a.player().friends().empty());
}

// Hearts given from a friend's row in the panel go out as one batch a second after the last tap: the server
// holds them on both players and counts the giver's gift hearts down.
TEST_F(FriendsJourney, HeartsFromAFriendsRowReachTheFriendOnTheServerInOneBatch) {
  Device& a = device(true);
  Device& b = device(true);
  play(a, signInFromBadge(kAda) + chooseName("AdaGives") + "wait AdaGives\n");
  play(b, signInFromBadge(kBruno) + chooseName("BrunoGets") + "wait BrunoGets\n");
  const std::string brunoId = idOf(b);
  play(a, enterRound());
  play(b, enterRound());
  calm(a);
  play(a, "tap friendsbuttonopenup\nsleep 600\ntap searchtab\nsleep 300\n" + lowerCase("bru") +
              "wait BrunoGets\ntap addfriend2up\nsleep 300\n");
  ASSERT_TRUE(runUntil([&] { return b.player().pendingFriends().size() == 1; }, 5));
  calm(b);
  play(b, "sleep 1500\ntap friendsbuttonopenup\nwait acceptup\nsleep 800\ntap acceptup\nwait Playertab\n");
  calm(a);
  play(a, "tap closesearchup\nwait Playertab\nsleep 300\n");
  ASSERT_NE(rowOf(a, brunoId), nullptr);

  const server::Player adaBefore = stored(a);
  const server::Player brunoBefore = stored(b);
  ASSERT_EQ(adaBefore.giftHearts, server::Player::kGiftHearts);
  calm(a);
  play(a,
       "tap heartsendup\nsleep 300\ntap heartsendup\nsleep 300\ntap heartsendup\nsleep 300\n"
       "shot hearts-friend-row.png\n");
  EXPECT_EQ(stored(b).heartsReceived, brunoBefore.heartsReceived)
      << "a batch waits a second after the last tap";
  ASSERT_TRUE(runUntil([&] { return stored(b).heartsReceived != brunoBefore.heartsReceived; }, 5));
  EXPECT_EQ(stored(b).heartsReceived, brunoBefore.heartsReceived + 3);
  EXPECT_EQ(stored(b).hearts, brunoBefore.hearts + 3);
  EXPECT_EQ(stored(a).heartsSent, adaBefore.heartsSent + 3);
  EXPECT_EQ(stored(a).giftHearts, server::Player::kGiftHearts - 3);
  EXPECT_EQ(a.player().giftHeartsLeft(), server::Player::kGiftHearts - 3);
}

TEST_F(FriendsJourney, AGuestSeesThePerksOfSigningIn) {
  Device& c = device(true);
  play(c,
       enterRound() + "tap friendsbuttonopenup\nwait loginsignyellowup\nsleep 600\nshot friends-guest.png\n");
  // A guest's panel has no friends list at all.
  const auto* list = panel(c)->rowList();
  EXPECT_TRUE(list == nullptr || !list->hasScrollView());
}

}  // namespace
}  // namespace varnolo
