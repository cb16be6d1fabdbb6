/*
 * Plays several players against the friend routes and checks three things after each step: the
 * reply, the pushes other sessions receive, and what the player store keeps. Players enter on
 * numbered sessions, and befriend carries out the usual request and acceptance before the part
 * under test. Calling taken hands over a session's pushes and clears them, so each check sees only
 * what came since the last one. Secrets are counted in order of entry, which is why a test that
 * lets a player return must keep its enter calls in order. Some tests reopen the store from the
 * same files to prove that a change was saved.
 */
#include "server/rules/friend_routes.hpp"

#include <gtest/gtest.h>

#include "server/rules_harness.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;

// Where the harness keeps its players.
constexpr std::string_view kPlayersFile = "players.json";

// The rules read back frame by frame. The round never runs (nothing ticks), so every push is a friends' one.
struct FriendsFixture : ::testing::Test, testing::RulesHarness {
  // With no simulated players, the store and the pushes hold only what a test causes.
  FriendsFixture() : RulesHarness(options({.roundSeconds = 10, .countdownSeconds = 6, .bots = 0})) {}

  // A new player on a new session, named unless `name` is empty (a guest).
  std::string enter(SessionId session, const std::string& name) {
    std::string uid = RulesHarness::enter(session);
    if (!name.empty()) {
      // The player is copied, renamed and put back, so the name goes through the store like any
      // other change.
      Player player = *players.find(uid);
      player.username = name;
      players.put(std::move(player));
    }
    return uid;
  }

  // `a` on `sa` asks `b` on `sb`, who accepts.
  void befriend(SessionId sa, const std::string& a, SessionId sb, const std::string& b) {
    notify(sa, routes::kSendFriendRequest, {{"from", a}, {"to", b}});
    ASSERT_FALSE(
        request(sb, routes::kAcceptFriendRequest, {{"from", b}, {"to", a}, {"rid", "m"}}).contains("code"));
    taken(sa);
    taken(sb);
  }

  // The uid must belong to a known player, as the result of find is used unchecked.
  std::vector<std::string> friendsOf(const std::string& uid) { return players.find(uid)->friends; }
};

TEST_F(FriendsFixture, RefusalsChangeNothing) {
  const std::string a = enter(1, "Ann");
  const std::string b = enter(2, "Bob");
  const std::string c = enter(3, "Cid");
  // Bob and Cid are made friends so that the attempts on another's behalf have a real tie to
  // damage.
  befriend(2, b, 3, c);
  connect(9);  // not entered
  struct Case {
    const char* what;
    SessionId session;
    std::string_view route;
    json body;
    int code;
  };
  // 401 is a session without a player, 403 a body that speaks for somebody else, 409 a tie that
  // does not allow the action, 400 a missing field and 404 an unknown player. In a message "uid"
  // names the receiver, so there Bob's uid gives 409, while in a block or backlog request it names
  // the one asking and gives 403.
  const Case cases[] = {
      {"not entered", 9, routes::kSearchForFriends, {{"word", "b"}}, 401},
      {"not entered", 9, routes::kChatBacklog, {{"uid", a}}, 401},
      {"another's accept", 1, routes::kAcceptFriendRequest, {{"from", b}, {"to", c}}, 403},
      {"another's decline", 1, routes::kDeclineFriendRequest, {{"from", b}, {"rejctUser", c}}, 403},
      {"another's unfriend", 1, routes::kUnFriend, {{"from", b}, {"user", c}}, 403},
      {"another's block", 1, routes::kBlock, {{"uid", b}, {"blockUID", c}}, 403},
      {"another's backlog", 1, routes::kChatBacklog, {{"uid", b}}, 403},
      {"accept, not pending", 1, routes::kAcceptFriendRequest, {{"from", a}, {"to", b}, {"rid", "m"}}, 409},
      {"decline, not pending", 1, routes::kDeclineFriendRequest, {{"from", a}, {"rejctUser", b}}, 409},
      {"unfriend, not a friend", 1, routes::kUnFriend, {{"from", a}, {"user", b}}, 409},
      {"message, not a friend", 1, routes::kSendMessage, {{"uid", b}, {"msg", "hi"}}, 409},
      {"message to oneself", 1, routes::kSendMessage, {{"uid", a}, {"msg", "hi"}}, 409},
      {"message, no text", 2, routes::kSendMessage, {{"uid", c}}, 400},
      {"invite, not a friend", 1, routes::kGameInvite, {{"to", b}}, 409},
      {"block oneself", 1, routes::kBlock, {{"uid", a}, {"blockUID", a}}, 409},
      {"block nobody", 1, routes::kBlock, {{"uid", a}, {"blockUID", "guest000"}}, 404},
  };
  for (const Case& k : cases) {
    // A copy of all players, taken anew for each case, so a change is blamed on the case that made
    // it.
    const auto before = players.all();
    const json reply = request(k.session, k.route, k.body);
    // A reply without a code counts as 0, so a request that wrongly succeeds fails here.
    EXPECT_EQ(reply.value("code", 0), k.code) << k.what << ": " << reply;
    EXPECT_EQ(players.all(), before) << k.what;
  }
  // The refused requests pushed nothing to anyone, including the players they named.
  for (const SessionId s : {1, 2, 3, 9}) EXPECT_TRUE(taken(s).empty());
  // Between friends the same routes go through.
  EXPECT_EQ(request(2, routes::kGameInvite, {{"to", c}}), json::object());
}

TEST_F(FriendsFixture, AcceptingMakesBothFriendsAndTellsOnlyTheRequester) {
  const std::string a = enter(1, "Ann");
  const std::string b = enter(2, "Bob");
  const std::string c = enter(3, "Cid");
  // Two requests wait for Ann, so accepting one must leave the other pending.
  notify(2, routes::kSendFriendRequest, {{"from", b}, {"to", a}});
  notify(3, routes::kSendFriendRequest, {{"from", c}, {"to", a}});
  EXPECT_EQ(taken(1).size(), 2U);

  // The reply holds Ann's own lists after the change: Bob is a friend and Cid still waits.
  EXPECT_EQ(request(1, routes::kAcceptFriendRequest, {{"from", a}, {"to", b}, {"rid", "m"}}),
            (json{{"friends", {b}}, {"from", {{"pendingFrnds", {c}}}}}));
  // Bob's push carries his lists, not Ann's: she is now his friend and nobody is pending.
  EXPECT_EQ(taken(2),
            (std::vector<json>{{{"name", "addAsfriend"},
                                {"uid", b},
                                {"sndID", a},
                                {"pendingFrnds", {{"friends", {a}}, {"pendingFrnds", json::array()}}}}}));
  EXPECT_TRUE(taken(1).empty());
  EXPECT_TRUE(taken(3).empty());
  EXPECT_EQ(friendsOf(b), std::vector<std::string>{a});

  // Declining empties Ann's pending list, and Cid is neither told nor made a friend.
  EXPECT_EQ(request(1, routes::kDeclineFriendRequest, {{"from", a}, {"rejctUser", c}, {"rid", "m"}}),
            (json{{"pending", json::array()}}));
  EXPECT_TRUE(taken(3).empty());
  EXPECT_TRUE(friendsOf(c).empty());

  // A request between friends adds nothing; the entry hands the lists out.
  notify(2, routes::kSendFriendRequest, {{"from", b}, {"to", a}});
  EXPECT_TRUE(taken(1).empty());
  // Ann entered first, so her secret is "secret-1".
  const json details = request(1, routes::kEntry, {{"uid", a}, {"secid", "secret-1"}})["details"];
  EXPECT_EQ(details["friends"], (json{{"friends", {b}}, {"pending_friends", json::array()}}));
}

TEST_F(FriendsFixture, UnfriendingTellsTheOtherTheirNewList) {
  const std::string a = enter(1, "Ann");
  const std::string b = enter(2, "Bob");
  const std::string c = enter(3, "Cid");
  befriend(1, a, 2, b);
  befriend(3, c, 2, b);
  // Bob's reply is his remaining list. Here json{c} is an array with one uid, not the bare text.
  EXPECT_EQ(request(2, routes::kUnFriend, {{"from", b}, {"user", a}}), (json{c}));
  // Ann gets her own list, now empty, directly under "pendingFrnds", where an acceptance sends an
  // object of two lists.
  EXPECT_EQ(
      taken(1),
      (std::vector<json>{{{"name", "unfriend"}, {"uid", a}, {"sndID", b}, {"pendingFrnds", json::array()}}}));
  EXPECT_TRUE(taken(3).empty());
  EXPECT_TRUE(friendsOf(a).empty());
  // The tie is gone on both sides: Ann, who did not end it, is refused as well.
  EXPECT_EQ(request(1, routes::kSendMessage, {{"uid", b}, {"msg", "still there?"}}).value("code", 0), 409);
}

TEST_F(FriendsFixture, BlockingCutsEveryTieBothWays) {
  const std::string a = enter(1, "Ann");
  const std::string b = enter(2, "Bob");
  const std::string c = enter(3, "Cid");
  befriend(1, a, 2, b);
  befriend(1, a, 3, c);
  // Bob leaves the channel so that Ann's message waits in his backlog, which gives the block
  // something to clear.
  notify(2, routes::kLeaveFriendChannel, {{"uid", b}});
  request(1, routes::kSendMessage, {{"uid", b}, {"msg", "waiting for Bob"}});
  // Leaves Cid pending with Bob for the second block. No push of this request reaches Bob while he
  // is away, as the exact list of his pushes below shows.
  notify(3, routes::kSendFriendRequest, {{"from", c}, {"to", b}});
  // Without a waiting message, the later check for an empty backlog would prove nothing.
  ASSERT_EQ(players.find(b)->backlog.size(), 1U);

  EXPECT_EQ(request(1, routes::kBlock, {{"uid", a}, {"blockUID", b}}), (json{{"friends", {c}}}));
  // The push reaches the blocked player also while away.
  EXPECT_EQ(taken(2), (std::vector<json>{{{"name", "blockFriend"},
                                          {"uid", b},
                                          {"sndID", a},
                                          {"pendingFrnds", {{"friends", json::array()}}}}}));
  EXPECT_TRUE(players.find(b)->backlog.empty());
  // Only Ann's list records the block, yet the checks at the end find it working in both
  // directions.
  EXPECT_EQ(players.find(a)->blocked, std::vector<std::string>{b});

  // A blocked player who had asked loses the request.
  EXPECT_EQ(request(2, routes::kBlock, {{"uid", b}, {"blockUID", c}}), (json{{"friends", json::array()}}));
  EXPECT_TRUE(players.find(b)->pendingFriends.empty());

  // Afterwards no request, message or search result goes between them, either way.
  notify(1, routes::kSendFriendRequest, {{"from", a}, {"to", b}});
  notify(2, routes::kSendFriendRequest, {{"from", b}, {"to", a}});
  EXPECT_TRUE(players.find(a)->pendingFriends.empty());
  EXPECT_TRUE(players.find(b)->pendingFriends.empty());
  EXPECT_EQ(request(2, routes::kSendMessage, {{"uid", a}, {"msg", "hello?"}}).value("code", 0), 409);
  EXPECT_EQ(request(1, routes::kSearchForFriends, {{"word", "bob"}}), json::array());
  EXPECT_EQ(request(2, routes::kSearchForFriends, {{"word", "ann"}}), json::array());
  // Bob has blocked Cid, but Ann has not, so Cid still finds her.
  EXPECT_EQ(request(3, routes::kSearchForFriends, {{"word", "ann"}}),
            (json{{{"uid", a}, {"username", "Ann"}}}));
}

TEST_F(FriendsFixture, SearchMatchesNamesInAnyCasePrefixesFirst) {
  // The searcher's own name contains the word as well, and must not appear in her result.
  const std::string me = enter(1, "Hannah");
  const std::string joanna = enter(2, "Joanna");
  const std::string anna = enter(3, "ANNA");
  const std::string annabel = enter(4, "annabel");
  enter(5, "Bob");
  enter(6, "");  // a guest, named "Guest" only on screen
  const std::string jose = enter(7, "Jos\u00e9 Annez");
  const std::string adanna = enter(8, "Adanna");
  // ANNA and annabel start with the word and come first. Adanna, Joanna and José Annez only
  // contain it and follow in alphabetical order. A match at the start of a second name, as in
  // Annez, does not count as a prefix.
  EXPECT_EQ(request(1, routes::kSearchForFriends, {{"word", "aNn"}}),
            (json{{{"uid", anna}, {"username", "ANNA"}},
                  {{"uid", annabel}, {"username", "annabel"}},
                  {{"uid", adanna}, {"username", "Adanna"}},
                  {{"uid", joanna}, {"username", "Joanna"}},
                  {{"uid", jose}, {"username", "Jos\u00e9 Annez"}}}));
  // The word may span a space and hold letters outside ASCII.
  EXPECT_EQ(request(1, routes::kSearchForFriends, {{"word", "\u00e9 a"}}),
            (json{{{"uid", jose}, {"username", "Jos\u00e9 Annez"}}}));
  EXPECT_EQ(request(1, routes::kSearchForFriends, {{"word", ""}}), json::array());
  EXPECT_EQ(request(1, routes::kSearchForFriends, {{"word", "guest"}}), json::array());

  // The names run from Zed10 to Zed34. Two digits throughout make the order of the text the order
  // of the numbers.
  for (SessionId i = 0; i < 25; ++i) enter(100 + i, "Zed" + std::to_string(10 + i));
  const json many = request(1, routes::kSearchForFriends, {{"word", "zed"}});
  ASSERT_EQ(many.size(), FriendRoutes::kMostFound);
  EXPECT_EQ(many.front()["username"], "Zed10");
  // Zed10 to Zed29 are 20 names, so the list is cut after sorting and the last five are left out.
  EXPECT_EQ(many.back()["username"], "Zed29");
}

TEST_F(FriendsFixture, AMessageIsPushedToListeningSessionsOrWaitsInTheBacklog) {
  const std::string a = enter(1, "Ann");
  const std::string b = enter(2, "Bob");
  befriend(1, a, 2, b);
  connect(4);
  request(4, routes::kEntry, {{"uid", b}, {"secid", "secret-2"}});  // Bob on a second device, away
  notify(4, routes::kLeaveFriendChannel, {{"uid", b}});

  EXPECT_EQ(request(1, routes::kSendMessage, {{"uid", b}, {"msg", "hi \U0001F600"}}), json::object());
  // One listening session is enough: the message goes to session 2 alone and nothing is kept for
  // session 4.
  EXPECT_EQ(taken(2),
            (std::vector<json>{{{"sendMessage", true}, {"uid", b}, {"sndID", a}, {"msg", "hi \U0001F600"}}}));
  EXPECT_TRUE(taken(4).empty());
  EXPECT_TRUE(taken(1).empty());
  EXPECT_TRUE(players.find(b)->backlog.empty());

  // Away on both devices, then offline: the messages wait, the newest 100, and a long one is cut before a
  // character that would not fit whole.
  notify(2, routes::kLeaveFriendChannel, {{"uid", b}});
  request(1, routes::kSendMessage, {{"uid", b}, {"msg", "while away"}});
  rules.closed(2);
  rules.closed(4);
  // With "while away" before them and the long text after them, 102 messages are sent. The oldest
  // two, "while away" and "0", give way, so the first one kept is "1".
  for (int i = 0; i < 100; ++i) request(1, routes::kSendMessage, {{"uid", b}, {"msg", std::to_string(i)}});
  const std::string longest = std::string(FriendRoutes::kMostMessageBytes - 1, 'x');
  // The é takes two bytes in UTF-8 and only one is left under the limit, so the whole character is
  // dropped and the x's remain.
  request(1, routes::kSendMessage, {{"uid", b}, {"msg", longest + "\u00e9"}});
  EXPECT_TRUE(taken(2).empty());

  // The backlog survives a restart of the store, and the backlog route empties it.
  const PlayerStore reread(files, std::filesystem::path(kPlayersFile));
  const auto& waiting = reread.find(b)->backlog;
  // Messages are grouped by sender, and all of them came from Ann.
  ASSERT_EQ(waiting.size(), 1U);
  EXPECT_EQ(waiting[0].sender, a);
  ASSERT_EQ(waiting[0].messages.size(), FriendRoutes::kMostWaitingPerSender);
  EXPECT_EQ(waiting[0].messages.front(), "1");
  EXPECT_EQ(waiting[0].messages.back(), longest);

  connect(5);
  request(5, routes::kEntry, {{"uid", b}, {"secid", "secret-2"}});
  const json chat = request(5, routes::kChatBacklog, {{"uid", b}})["chat"];
  ASSERT_EQ(chat.size(), 1U);
  // Each chat entry is a list with the sender first and the messages after, hence the one extra
  // element.
  EXPECT_EQ(chat[0].size(), 1 + FriendRoutes::kMostWaitingPerSender);
  EXPECT_EQ(chat[0][0], a);
  EXPECT_EQ(chat[0][1], "1");
  EXPECT_EQ(request(5, routes::kChatBacklog, {{"uid", b}}), (json{{"chat", json::array()}}));
  // The emptied backlog is saved as well, so a restart does not bring the messages back.
  EXPECT_TRUE(PlayerStore(files, std::filesystem::path(kPlayersFile)).find(b)->backlog.empty());

  // Back in the channel after a suspension, messages come live again.
  notify(5, routes::kLeaveFriendChannel, {{"uid", b}});
  notify(5, routes::kJoinFriendChannel, {{"uid", b}});
  request(1, routes::kSendMessage, {{"uid", b}, {"msg", "back"}});
  EXPECT_EQ(taken(5).size(), 1U);
}

TEST_F(FriendsFixture, APlayersFileFromBeforeBlocksAndBacklogsStillReads) {
  // The first player has no block list or backlog at all. The second has a damaged backlog: the
  // number 3 among the texts, the bare 5, the empty list and the entry whose sender is 7 are
  // skipped, leaving "hi" and "there" from guest1.
  files.files[std::filesystem::path(kPlayersFile)] = R"({"version": 1, "players": [
      {"uid": "guest1", "secret_sha256": "d", "friends": ["guest2"]},
      {"uid": "guest2", "secret_sha256": "e", "chat_backlog": [["guest1", "hi", 3, "there"], 5, [], [7, "x"]]}]})";
  PlayerStore store(files, std::filesystem::path(kPlayersFile));
  // Odd entries do not count as a failure to load.
  ASSERT_FALSE(store.loadProblem());
  Player first = *store.find("guest1");
  EXPECT_EQ(first.friends, std::vector<std::string>{"guest2"});
  EXPECT_TRUE(first.blocked.empty());
  EXPECT_TRUE(first.backlog.empty());
  EXPECT_EQ(store.find("guest2")->backlog, (std::vector<WaitingMessages>{{"guest1", {"hi", "there"}}}));

  first.blocked = {"guest3"};
  first.backlog = {{"guest2", {"one", "two"}}, {"guest4", {"three"}}};
  ASSERT_TRUE(store.put(first));
  // A full round trip: the player read back must equal the one written in every field that is
  // compared.
  EXPECT_EQ(*PlayerStore(files, std::filesystem::path(kPlayersFile)).find("guest1"), first);
}

}  // namespace
}  // namespace varnolo::server
