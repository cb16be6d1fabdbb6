#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/account/player_state.hpp"
#include "game/friends/friend_roster.hpp"
#include "game/network/routes.hpp"
#include "game/round/screen_fixture.hpp"

namespace varnolo::game::testing {
namespace {

using Ids = std::vector<std::string>;

struct Bubble {
  std::string text, name, sender;
  std::int64_t avatar;
  friend bool operator==(const Bubble&, const Bubble&) = default;
};

// A roster over a real row list in a panel on the stage, with the look-ups answered through the fake client.
class FriendRosterTest : public ::testing::Test {
 protected:
  FriendRosterTest() { fresh(); }

  // A new panel: its list, and a roster that has not replayed the saved order yet.
  void fresh() {
    roster_.reset();
    if (list_) list_->clear();
    list_ = std::make_unique<FriendRowList>(f.engine(), f.net.game.game().preferences());
    auto panel = std::make_shared<engine::Group>();
    f.stage().insert(panel);
    list_->createScrollview({1500, 540}, {700, 900}, *panel);
    RosterHooks hooks;
    hooks.panelAlive = [this] { return alive; };
    // Like the panel's: showing makes the text, which the panel may also have made by itself.
    hooks.showNoFriendText = [this] {
      ++noFriendShown;
      noFriendTextMade = true;
    };
    hooks.hideNoFriendText = [this] { ++noFriendHidden; };
    hooks.noFriendTextMade = [this] { return noFriendTextMade; };
    hooks.addToBadge = [this] { ++badge; };
    hooks.outsideBubble = [this](const std::string& text, const std::string& name, const std::string& sender,
                                 std::int64_t avatar) {
      bubbles.push_back({text, name, sender, avatar});
    };
    hooks.removeSpinner = [this] { ++spinnerRemoved; };
    roster_ = std::make_unique<FriendRoster>(*f.context, state_, *list_, hooks);
  }

  // Answers the pending look-up on `route` that asked about exactly `ids`.
  void reply(std::string_view route, const Ids& ids, const json& body) {
    for (auto& sent : f.client().requests) {
      if (sent.route != route || !sent.reply) continue;
      const json& asked = sent.body.contains("uids") ? sent.body["uids"] : sent.body["userArray"];
      if (asked != json(ids)) continue;
      auto callback = std::move(sent.reply);
      sent.reply = {};
      callback(body);
      return;
    }
    ADD_FAILURE() << "no pending " << route << " about " << json(ids);
  }
  void answerBatch(const Ids& ids, const json& names = json::array(), const json& frames = json::array(),
                   const json& avatars = json::array(), const json& progress = json::array()) {
    reply(routes::kGetUsernames, ids, names);
    reply(routes::kGetUserFrames, ids, frames);
    reply(routes::kGetUserAvatar, ids, avatars);
    reply(routes::kGetProgressBundle, ids, progress);
  }
  void build(const Ids& ids, bool asFriend) {
    roster_->createFriendsUINew(ids, asFriend, !asFriend);
    answerBatch(ids);
  }
  [[nodiscard]] Ids order() const {
    Ids uids;
    for (const auto& slot : list_->rows()) uids.push_back(slot.row->uid());
    return uids;
  }
  void saveOrder(const Ids& ids) {
    json saved = json::array();
    for (std::size_t k = 0; k < ids.size(); ++k) saved.push_back({{"uid", ids[k]}, {"index", k + 1}});
    f.net.game.game().preferences().save(preference_keys::kPositionArray, saved);
  }
  PlayerState& player() { return f.net.state; }

  ScreenFixture f;
  RoundUiState state_;
  std::unique_ptr<FriendRowList> list_;
  std::unique_ptr<FriendRoster> roster_;
  bool alive = true;
  bool noFriendTextMade = false;
  int noFriendShown = 0, noFriendHidden = 0, badge = 0, spinnerRemoved = 0;
  std::vector<Bubble> bubbles;
};

struct BatchOrderCase {
  const char* name;
  Ids saved;
  // Started together, completed in this order.
  std::vector<std::pair<Ids, bool>> batches;
  Ids order;
};

TEST_F(FriendRosterTest, BatchesStackNewestFirstAndTheFirstFriendsBatchReplaysTheSavedOrder) {
  const std::vector<BatchOrderCase> cases = {
      {"requests, then friends newest first",
       {},
       {{{"a", "b"}, false}, {{"c", "d", "e"}, true}},
       {"a", "b", "e", "d", "c"}},
      {"the first friends batch replays its saved ids",
       {"d", "c", "x"},
       {{{"c", "d", "e"}, true}},
       {"d", "c", "e"}},
      {"a later batch replays nothing",
       {"d", "c", "x"},
       {{{"x"}, true}, {{"c", "d", "e"}, true}},
       {"e", "d", "c", "x"}},
      {"a requests batch leaves the replay to the friends",
       {"d", "c", "x"},
       {{{"a"}, false}, {{"c", "d", "e"}, true}},
       {"a", "d", "c", "e"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    saveOrder(c.saved);
    badge = spinnerRemoved = 0;
    for (const auto& [ids, asFriend] : c.batches) roster_->createFriendsUINew(ids, asFriend, !asFriend);
    int requests = 0;
    for (const auto& [ids, asFriend] : c.batches) {
      answerBatch(ids);
      if (!asFriend) requests += static_cast<int>(ids.size());
    }
    EXPECT_EQ(order(), c.order);
    EXPECT_EQ(badge, requests) << "each request row counts once";
    EXPECT_EQ(spinnerRemoved, static_cast<int>(c.batches.size()));
  }
}

// Each row gets its own player's values whatever the replies' order, and the defaults where they say nothing.
TEST_F(FriendRosterTest, EntriesTakeTheirPlayersValuesByUidAndDefaultsForTheRest) {
  roster_->createFriendsUINew({"a", "b"}, true, false);
  answerBatch({"a", "b"}, json::array({{{"uid", "b"}, {"username", "Bea"}}}),
              json::array({{{"uid", "b"}, {"current_frame", 3}}}),
              json::array({{{"uid", "b"}, {"current_avatar", 2}}}),
              json::array({{{"uid", "b"}, {"prog", 100}}, {{"uid", "a"}, {"prog", 50}}}));
  const FriendEntry& a = roster_->friendRow("a")->entry();
  const FriendEntry& b = roster_->friendRow("b")->entry();
  EXPECT_EQ(a.username, "a");
  EXPECT_EQ(a.frame, 1);
  EXPECT_EQ(a.avatar, 1);
  EXPECT_EQ(a.progress, 50);
  EXPECT_FALSE(a.crowned());
  EXPECT_EQ(b.username, "Bea");
  EXPECT_EQ(b.frame, 3);
  EXPECT_EQ(b.avatar, 2);
  EXPECT_TRUE(b.crowned());
}

// A batch whose panel has gone asks no further and builds nothing.
TEST_F(FriendRosterTest, ABatchStopsOnceThePanelIsGone) {
  alive = false;
  roster_->createFriendsUINew({"a"}, true, false);
  EXPECT_TRUE(f.client().sentOn(routes::kGetUsernames).empty());

  alive = true;
  roster_->createFriendsUINew({"a"}, true, false);
  alive = false;
  reply(routes::kGetUsernames, {"a"}, json::array());
  EXPECT_TRUE(f.client().sentOn(routes::kGetUserFrames).empty());
  EXPECT_TRUE(list_->empty());
  EXPECT_EQ(spinnerRemoved, 0);
}

TEST_F(FriendRosterTest, StoredUnreadCountsShowOnNewRowsAndPutTheHighestOnTop) {
  for (int i = 0; i < 2; ++i) player().addUnread("a");
  for (int i = 0; i < 5; ++i) player().addUnread("b");
  for (int i = 0; i < 2; ++i) player().addUnread("c");
  // Inserted newest first, they read a, b, c, d before the unread counts order them.
  build({"d", "c", "b", "a"}, true);
  EXPECT_EQ(order(), (Ids{"b", "c", "a", "d"}));
  EXPECT_EQ(roster_->friendRow("b")->unreadCount(), 5);
  EXPECT_EQ(badge, 9);
}

TEST_F(FriendRosterTest, AMessageRaisesItsRowsCountsAndAFriendWithoutARowHasItStored) {
  player().setFriends(Ids{"a", "b", "late"});
  build({"b", "a"}, true);
  ASSERT_EQ(order(), (Ids{"a", "b"}));

  roster_->receivedMsgFromServer("b", "hey", "Bea");
  EXPECT_EQ(roster_->friendRow("b")->unreadCount(), 1);
  EXPECT_EQ(player().unreadCount("b"), 1);
  EXPECT_EQ(badge, 1);
  EXPECT_EQ(bubbles, (std::vector<Bubble>{{"hey", "Bea", "b", 1}}));
  EXPECT_EQ(player().chatHistory("b"), (std::vector<ChatMessage>{ChatMessage::received("b", "hey")}));
  EXPECT_EQ(order(), (Ids{"b", "a"})) << "the sender's row goes on top";

  // A fetched message counts the same and shows no bubble.
  roster_->receivedMsgFromDatabase("a", "later");
  EXPECT_EQ(roster_->friendRow("a")->unreadCount(), 1);
  EXPECT_EQ(badge, 2);
  EXPECT_EQ(bubbles.size(), 1U);

  // A friend whose row is not built yet: stored and counted, shown once the row comes.
  roster_->receivedMsgFromServer("late", "first", "late");
  EXPECT_EQ(player().chatHistory("late"), (std::vector<ChatMessage>{ChatMessage::received("late", "first")}));
  EXPECT_EQ(player().unreadCount("late"), 1);
  EXPECT_EQ(badge, 2);
  build({"late"}, true);
  EXPECT_EQ(roster_->friendRow("late")->unreadCount(), 1);
  EXPECT_EQ(badge, 3);

  // A stranger's message leaves no trace.
  roster_->receivedMsgFromServer("stranger", "spam", "stranger");
  EXPECT_TRUE(player().chatHistory("stranger").empty());
  EXPECT_EQ(player().unreadCount("stranger"), 0);
  EXPECT_EQ(badge, 3);
  EXPECT_EQ(bubbles.size(), 1U);
}

// Accepting turns the request into a friend row on top of the friends, below the requests left; declining
// removes the row. The store takes the lists each reply carries.
TEST_F(FriendRosterTest, AnAcceptedRequestBecomesAFriendRowAndADeclinedOneGoes) {
  player().setFriends(Ids{"f"});
  player().setPendingFriends(Ids{"r1", "r2"});
  build({"r1", "r2"}, false);
  build({"f"}, true);
  ASSERT_EQ(order(), (Ids{"r1", "r2", "f"}));

  dynamic_cast<RequestRow*>(list_->getObject("r1"))->accept();
  f.client().answer(routes::kAcceptFriendRequest,
                    {{"friends", {"f", "r1"}}, {"from", {{"pendingFrnds", {"r2"}}}}});
  EXPECT_EQ(order(), (Ids{"r2", "r1", "f"}));
  EXPECT_NE(roster_->friendRow("r1"), nullptr);
  EXPECT_EQ(player().friends(), (Ids{"f", "r1"}));
  EXPECT_EQ(player().pendingFriends(), (Ids{"r2"}));

  dynamic_cast<RequestRow*>(list_->getObject("r2"))->decline();
  f.client().answer(routes::kDeclineFriendRequest, {{"pending", json::array()}});
  EXPECT_EQ(order(), (Ids{"r1", "f"}));
  EXPECT_TRUE(player().pendingFriends().empty());
  f.advance(100);
}

// Without friends a batch of requests shows the no-friend text only when this panel has never made it, also
// when the panel made it on its own before any batch.
TEST_F(FriendRosterTest, ABatchWithoutFriendsShowsTheNoFriendTextOnlyWhenThePanelNeverMadeIt) {
  for (const bool madeByPanel : {false, true}) {
    SCOPED_TRACE(madeByPanel ? "made by the panel" : "never made");
    fresh();
    noFriendTextMade = madeByPanel;
    noFriendShown = 0;
    build({"r1"}, false);
    build({"r2"}, false);
    EXPECT_EQ(noFriendShown, madeByPanel ? 0 : 1);
  }
}

}  // namespace
}  // namespace varnolo::game::testing
