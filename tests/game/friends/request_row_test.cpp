/*
 * Plays a friend request row against a recording client: a test presses accept or decline, reads
 * the request that went out, then answers it by hand. Because the reply comes when the test says
 * so, the state between request and reply can be checked too. Results are read in three places:
 * the row's own buttons, the stored friend lists in the player state, and the ids handed to the
 * row's two callbacks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/account/avatars.hpp"
#include "game/account/player_state.hpp"
#include "game/friends/request_row.hpp"
#include "game/network/routes.hpp"
#include "game/round/screen_fixture.hpp"

namespace varnolo::game::testing {
namespace {

using Ids = std::vector<std::string>;

class RequestRowTest : public ::testing::Test {
 protected:
  RequestRowTest() {
    player().setFriends(Ids{"old"});
    player().setPendingFriends(Ids{"r"});
    fresh();
  }

  // Also called from the constructor, when there is no row yet to remove. It leaves the player's
  // lists alone, so a test that needs the starting lists sets them itself.
  void fresh() {
    if (row_) row_->remove();
    accepted.clear();
    declined.clear();
    FriendEntry entry;
    entry.uid = "r";
    entry.username = "Rex";
    entry.frame = 3;
    row_ = RequestRow::make(*f.context, entry,
                            {[this](const std::string& uid) { accepted.push_back(uid); },
                             [this](const std::string& uid) { declined.push_back(uid); }});
    f.stage().insert(row_->group().lock());
  }
  PlayerState& player() { return f.net.state; }

  // Declared first so that it is destroyed last: the row is built on its context and the callbacks
  // write into this object.
  ScreenFixture f;
  std::shared_ptr<RequestRow> row_;
  Ids accepted, declined;
};

// One reply and the state it must leave behind. An empty accepted list means the callback must not
// run.
struct AcceptCase {
  const char* name;
  json reply;
  Ids friends, pending, accepted;
  bool buttonsBack;
};

TEST_F(RequestRowTest, AcceptingTakesTheRepliedListsOrOnARefusalKeepsThemAndBringsTheButtonsBack) {
  const std::vector<AcceptCase> cases = {
      {"lists",
       {{"friends", {"f", "r"}}, {"from", {{"pendingFrnds", {"q"}}}}},
       {"f", "r"},
       {"q"},
       {"r"},
       false},
      {"lists as JSON text",
       {{"friends", R"(["f","r"])"}, {"from", {{"pendingFrnds", "[]"}}}},
       {"f", "r"},
       {},
       {"r"},
       false},
      {"no pending list empties it", {{"friends", {"f", "r"}}}, {"f", "r"}, {}, {"r"}, false},
      {"a refusal", {{"code", 500}}, {"old"}, {"r"}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The store outlives the row, so the previous case's lists must be put back first.
    player().setFriends(Ids{"old"});
    player().setPendingFriends(Ids{"r"});
    fresh();
    row_->accept();
    // The last request on the route is this case's own, whatever earlier cases sent.
    const json body = f.client().sentOn(routes::kAcceptFriendRequest).back();
    EXPECT_EQ(body["from"], "player-1");
    EXPECT_EQ(body["to"], "r");
    EXPECT_EQ(body["rid"], "m");
    EXPECT_TRUE(row_->waitingForAcceptance());
    EXPECT_FALSE(row_->buttonsShown());

    f.client().answer(routes::kAcceptFriendRequest, c.reply);
    EXPECT_FALSE(row_->waitingForAcceptance());
    EXPECT_EQ(row_->buttonsShown(), c.buttonsBack);
    EXPECT_EQ(player().friends(), c.friends);
    EXPECT_EQ(player().pendingFriends(), c.pending);
    EXPECT_EQ(accepted, c.accepted);
  }
}

TEST_F(RequestRowTest, WhileDisconnectedAcceptingSendsNothingAndKeepsTheButtons) {
  f.client().drop();
  row_->accept();
  EXPECT_TRUE(f.client().sentOn(routes::kAcceptFriendRequest).empty());
  EXPECT_FALSE(row_->waitingForAcceptance());
  EXPECT_TRUE(row_->buttonsShown());
}

// The lists are the store's: an acceptance that comes back after the row has gone still updates them.
TEST_F(RequestRowTest, AnAcceptanceAfterTheRowHasGoneUpdatesTheListsOnly) {
  row_->accept();
  // The request is still unanswered here, so its reply finds no row to report to.
  row_->remove();
  f.client().answer(routes::kAcceptFriendRequest,
                    {{"friends", {"r"}}, {"from", {{"pendingFrnds", json::array()}}}});
  EXPECT_EQ(player().friends(), (Ids{"r"}));
  EXPECT_TRUE(player().pendingFriends().empty());
  EXPECT_TRUE(accepted.empty());
}

TEST_F(RequestRowTest, DecliningDeletesThePictureAndEachReleaseSendsTheRefusalAgain) {
  const auto picture =
      f.engine().directories().temporary / picture_cache::fileFor("r", picture_cache::kFriendSuffix, false);
  // The unnamed stream closes at the end of the statement, so the file is complete on disk before
  // the decline.
  std::ofstream(picture) << "picture";
  row_->decline();
  EXPECT_FALSE(std::filesystem::exists(picture));
  row_->decline();
  const auto sent = f.client().sentOn(routes::kDeclineFriendRequest);
  // Fatal, because the lines below index into the list.
  ASSERT_EQ(sent.size(), 2U);
  EXPECT_EQ(sent[0]["from"], "player-1");
  EXPECT_EQ(sent[0]["rejctUser"], "r");
  EXPECT_EQ(sent[0]["rid"], "m");

  // The newer is refused: nothing changes. The older goes through.
  f.client().answer(routes::kDeclineFriendRequest, {{"code", 500}});
  EXPECT_TRUE(declined.empty());
  EXPECT_EQ(player().pendingFriends(), (Ids{"r"}));
  f.client().answer(routes::kDeclineFriendRequest, {{"pending", {"q"}}});
  // Two requests went out but one succeeded, so the id is reported once.
  EXPECT_EQ(declined, (Ids{"r"}));
  EXPECT_EQ(player().pendingFriends(), (Ids{"q"}));
}

}  // namespace
}  // namespace varnolo::game::testing
