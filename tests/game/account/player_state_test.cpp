/*
 * Checks PlayerState over preferences kept in memory, with a requester that records requests
 * instead of sending them. The fixture wires these together, so a test reads what was asked from
 * the recorded list and answers by calling the stored reply itself. The countdown and heart poll
 * tests step time with advance, then look at the value or the list. What is saved is checked by
 * reading the preference key directly, or by building a second PlayerState over the same
 * preferences.
 */
#include "game/account/player_state.hpp"

#include <gtest/gtest.h>

#include "game/foundation/player_keys.hpp"
#include "platform/standin/memory_stores.hpp"
#include "support/engine_fixture.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;

class PlayerStateTest : public testing::EngineFixture {
 protected:
  // One recorded request. The reply is kept so that a test can answer late, or several times with
  // different bodies.
  struct Sent {
    std::string route;
    json body;
    std::function<void(const json&)> reply;
  };

  PlayerStateTest() {
    state_.setRequester([this](std::string_view route, json body, std::function<void(const json&)> reply) {
      sent_.push_back({std::string(route), std::move(body), std::move(reply)});
    });
  }

  // Order matters here: the preferences refer to the store and the state refers to the
  // preferences, so each must be built before its user and destroyed after it.
  platform::MemoryPreferenceStore store_;
  Preferences preferences_{store_};
  PlayerState state_{preferences_, engine().makeScope(), nullptr};
  std::vector<Sent> sent_;
};

// An empty value has two meanings, depending on the setter. The local id and the friends keep what
// they had, while the refill seconds, the rate-us threshold and the hearts are cleared.
TEST_F(PlayerStateTest, SettersKeepClearOrStoreAsTheirRuleSays) {
  state_.setLocalId("u1");
  state_.setLocalId(std::nullopt);
  EXPECT_EQ(state_.localId(), "u1");
  state_.setFriends(std::vector<std::string>{"a", "b"});
  state_.setFriends(std::nullopt);
  EXPECT_EQ(state_.friends(), (std::vector<std::string>{"a", "b"}));
  // Undecodable friends text reads as an empty list, which replaces the old one.
  state_.setFriends(readPlayerIds(json("[broken")));
  EXPECT_TRUE(state_.friends().empty());
  // The argument is a JSON string whose text is itself an array, so the ids must be decoded from
  // that text.
  state_.setPendingFriends(readPlayerIds(json(R"(["c", "d"])")));
  EXPECT_EQ(state_.pendingFriendRequests(), 2U);

  state_.setHeartRefillSeconds(30);
  state_.setHeartRefillSeconds(std::nullopt);
  EXPECT_FALSE(state_.heartRefillSeconds());
  state_.setRateUsThreshold(10);
  state_.setRateUsThreshold(std::nullopt);
  EXPECT_FALSE(state_.rateUsThreshold());
  state_.setHearts(5);
  state_.setHearts(std::nullopt);
  EXPECT_FALSE(state_.hearts());
}

TEST_F(PlayerStateTest, FrameNamesAndTheAvatarChoice) {
  EXPECT_EQ(PlayerState::frameName(1), "playerframe1");
  EXPECT_EQ(PlayerState::frameName(8), "playerframe8");
  // 0 and 9 lie just outside the named frames 1 to 8, and a missing number falls back in the same
  // way.
  for (const auto frame :
       {std::optional<std::int64_t>(0), std::optional<std::int64_t>(9), std::optional<std::int64_t>()}) {
    EXPECT_EQ(PlayerState::frameName(frame), "playerframedefault");
  }
  EXPECT_EQ(state_.currentProfile(), 1);
  state_.setCurrentProfile(2);
  EXPECT_EQ(preferences_.value(preference_keys::kCurrentProfile), json(2));
  PlayerState later{preferences_, engine().makeScope(), nullptr};
  EXPECT_EQ(later.currentProfile(), 2);
}

TEST_F(PlayerStateTest, RewardCountdownTicksEverySecondAndRestartsOnANewValue) {
  EXPECT_FALSE(state_.rewardVideoSeconds());
  state_.setRewardVideoSeconds(2.5);
  std::vector<double> seen;
  // Each pass reads before it ticks, so the first entry is the untouched 2.5. The last tick would
  // take 0.5 to -0.5, and the expected 0 shows the floor.
  for (int i = 0; i < 4; ++i) {
    seen.push_back(*state_.rewardVideoSeconds());
    advance(PlayerState::kRewardTickMs);
  }
  EXPECT_EQ(seen, (std::vector<double>{2.5, 1.5, 0.5, 0}));
  state_.setRewardVideoSeconds(3);
  advance(PlayerState::kRewardTickMs);
  // The old countdown stands at 2 here. One tick later the value must be exactly 9; a second timer
  // left running would take off more.
  state_.setRewardVideoSeconds(10);
  advance(PlayerState::kRewardTickMs);
  EXPECT_EQ(state_.rewardVideoSeconds(), 9);
  // Zero stops a running countdown at its next tick, which leaves 0.
  state_.setRewardVideoSeconds(0);
  advance(PlayerState::kRewardTickMs * 3);
  EXPECT_EQ(state_.rewardVideoSeconds(), 0);
}

TEST_F(PlayerStateTest, OneHeartPollHoweverOftenStartedAndRepliesWithoutHeartsKeepTheBalance) {
  state_.setLocalId("u1");
  state_.setHearts(12);
  state_.startHeartPoll();
  state_.startHeartPoll();
  state_.startHeartPoll();
  advance(PlayerState::kHeartPollMs - 1);
  EXPECT_TRUE(sent_.empty());
  advance(1);
  ASSERT_EQ(sent_.size(), 1U);
  EXPECT_EQ(sent_[0].route, "connector.entryHandler.getCurrency");
  EXPECT_EQ(sent_[0].body, (json{{"uid", "u1"}}));
  sent_[0].reply(json{{"other", 1}});
  EXPECT_EQ(state_.hearts(), 12);
  sent_[0].reply(json{{"hearts", "lots"}});
  EXPECT_EQ(state_.hearts(), 12);
  sent_[0].reply(json{{"hearts", 30}});
  EXPECT_EQ(state_.hearts(), 30);
  // One request was sent before, and two more periods bring it to 3. Three separate polls would
  // already have sent three in the first period.
  advance(PlayerState::kHeartPollMs * 2);
  EXPECT_EQ(sent_.size(), 3U);
  EXPECT_TRUE(state_.heartPollRunning());
}

TEST_F(PlayerStateTest, UnreadCountersStartFromWhatIsSavedAndLeaveOthersAlone) {
  // The map is saved after the fixture built state_, so the counters must be read from the
  // preferences later than construction.
  preferences_.save(preference_keys::kMessageCounters, json{{"ann", 2}, {"bob", 5}});
  EXPECT_EQ(state_.unreadCount("nobody"), 0);
  state_.addUnread("cat");
  EXPECT_EQ(state_.unreadCount("cat"), 1);
  state_.addUnread("ann");
  // Clearing leaves the entry in the saved map with 0 and does not remove it.
  state_.clearUnread("bob");
  EXPECT_EQ(preferences_.value(preference_keys::kMessageCounters),
            (json{{"ann", 3}, {"bob", 0}, {"cat", 1}}));
  // Another writer of the saved map wins over the copy.
  preferences_.save(preference_keys::kMessageCounters, json{{"ann", 7}});
  state_.addUnread("ann");
  EXPECT_EQ(preferences_.value(preference_keys::kMessageCounters), (json{{"ann", 8}}));
}

TEST_F(PlayerStateTest, ChatHistoryKeepsTheNewest100InOrder) {
  state_.appendChat(ChatMessage::received("ann", "first"));
  EXPECT_EQ(state_.chatHistory("ann"), (std::vector<ChatMessage>{{"first", false, true, "ann"}}));
  // A history is saved under the other player's id as the key, and the field spelling reciver is
  // part of the saved format.
  EXPECT_EQ(preferences_.value("ann"),
            (json::array({json{{"msg", "first"}, {"sender", false}, {"reciver", true}, {"uid", "ann"}}})));
  // With the earlier message this makes 101, one over the limit, so "first" drops out and "1"
  // becomes the oldest.
  for (int i = 1; i <= 100; ++i) state_.appendChat(ChatMessage::sent("ann", std::to_string(i)));
  const auto history = state_.chatHistory("ann");
  ASSERT_EQ(history.size(), PlayerState::kChatHistoryLimit);
  EXPECT_EQ(history.front().msg, "1");
  EXPECT_EQ(history.back(), (ChatMessage{"100", true, false, "ann"}));
  EXPECT_TRUE(state_.chatHistory("bob").empty());
}

TEST_F(PlayerStateTest, AChatHistoryNeverOverwritesTheGamesOwnKeys) {
  preferences_.save(preference_keys::kProgress, json{{"currentChallenge", 1}});
  // This player id is also a plausible preference key, so the history has to be stored where it
  // cannot replace the progress record, yet still be found by the same id.
  state_.appendChat(ChatMessage::received("progress", "hello"));
  EXPECT_EQ(preferences_.value(preference_keys::kProgress), (json{{"currentChallenge", 1}}));
  EXPECT_EQ(state_.chatHistory("progress").size(), 1U);
}

TEST_F(PlayerStateTest, SavedValuesSurviveANewStore) {
  EXPECT_FALSE(state_.publicChatShown());
  EXPECT_FALSE(state_.previousTopGuessers());
  state_.setPreviousTopGuessers(std::vector<std::string>{"a", "b"});
  state_.setPublicChatShown(false);
  ProgressRecord progress =
      *ProgressRecord::read(json{{"currentChallenge", "w7"}, {"link", "l"}, {"prog", 3}});
  state_.saveProgress(progress);
  // Shares only the preferences with state_, so whatever it returns must have been saved by the
  // setters.
  PlayerState later{preferences_, engine().makeScope(), nullptr};
  EXPECT_EQ(later.previousTopGuessers(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(later.publicChatShown(), false);
  EXPECT_EQ(later.savedProgress(), progress);
}

}  // namespace
}  // namespace varnolo::game
