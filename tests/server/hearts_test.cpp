/*
 * Checks how hearts are given, earned and spent, through the replies, the pushes to receivers and
 * the stored players. Time moves only when a test advances the clock, so refills and cooldowns are
 * tried one millisecond before they end and again exactly at the end. A player who returns on a
 * new session gets the details the game would show, which lets the tests compare them with the
 * store. New players start with 50 hearts, and the sums in the tests build on that.
 */
#include "server/rules/heart_routes.hpp"

#include <gtest/gtest.h>

#include "server/rules/shop_routes.hpp"
#include "server/rules_harness.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;

constexpr double kSecondMs = 1000;

// Players on their own sessions, with one simulated player in the round.
struct HeartsFixture : ::testing::Test, testing::RulesHarness {
  // The one simulated player is "bot-1", which the gift tests use as a receiver.
  HeartsFixture() : RulesHarness(options({.roundSeconds = 10, .countdownSeconds = 6, .bots = 1})) {}

  struct Entered {
    std::string uid;
    std::string secret;
  };
  // An entry without a uid creates the player. The secret is kept because a later return has to
  // present it.
  Entered enterWithSecret(SessionId session) {
    connect(session);
    const json reply = request(session, routes::kEntry, json::object());
    return {reply.value("uid", ""), reply.value("secid", "")};
  }

  // The details of the player's entry on a new session, as the game gets them when it comes back.
  json detailsOnReturn(const Entered& player, SessionId session) {
    connect(session);
    return request(session, routes::kEntry, {{"uid", player.uid}, {"secid", player.secret}})["details"];
  }

  json give(SessionId session, const std::string& from, const json& to) {
    return request(session, routes::kSendHeart, {{"from", from}, {"to", to}, {"rid", "m"}});
  }

  const Player& player(const std::string& uid) { return *players.find(uid); }
  // Rounded to whole milliseconds, the form in which times are stored and sent.
  std::int64_t wallMs() const { return std::llround(clock.wallMs()); }
};

TEST_F(HeartsFixture, AGiftThatBreaksARuleIsRefusedWholeAndMovesNothing) {
  const std::string a = enter(1);
  const std::string b = enter(2);
  connect(9);  // not entered
  struct Case {
    const char* what;
    SessionId session;
    json body;
    int code;
  };
  // The limit of ten covers the whole gift: 6 and 5 are each allowed but make 11. In the last case
  // one receiver is real and one is unknown, and the real one must get nothing either.
  const Case cases[] = {
      {"not entered", 9, {{"from", a}, {"to", {{b, 1}}}}, HeartRoutes::kNotEntered},
      {"from another", 1, {{"from", b}, {"to", {{b, 1}}}}, HeartRoutes::kNotYours},
      {"no to", 1, {{"from", a}}, HeartRoutes::kBadRequest},
      {"empty to", 1, {{"from", a}, {"to", json::object()}}, HeartRoutes::kBadRequest},
      {"to as a list", 1, {{"from", a}, {"to", json::array({b})}}, HeartRoutes::kBadRequest},
      {"no hearts", 1, {{"from", a}, {"to", {{b, 0}}}}, HeartRoutes::kBadRequest},
      {"a fraction", 1, {{"from", a}, {"to", {{b, 1.5}}}}, HeartRoutes::kBadRequest},
      {"a text", 1, {{"from", a}, {"to", {{b, "3"}}}}, HeartRoutes::kBadRequest},
      {"more than ten", 1, {{"from", a}, {"to", {{b, 11}}}}, HeartRoutes::kNotAllowed},
      {"more than ten together", 1, {{"from", a}, {"to", {{b, 6}, {"bot-1", 5}}}}, HeartRoutes::kNotAllowed},
      {"to oneself", 1, {{"from", a}, {"to", {{a, 1}}}}, HeartRoutes::kNotAllowed},
      {"to nobody", 1, {{"from", a}, {"to", {{b, 1}, {"guest000000000", 1}}}}, HeartRoutes::kNoSuchPlayer},
  };
  // Copies, since a reference could be compared with itself after a change.
  const Player senderBefore = player(a);
  const Player receiverBefore = player(b);
  for (const Case& c : cases) {
    const json reply = request(c.session, routes::kSendHeart, c.body);
    EXPECT_EQ(reply.value("code", 0), c.code) << c.what << ": " << reply.dump();
  }
  EXPECT_EQ(player(a), senderBefore);
  EXPECT_EQ(player(b), receiverBefore);
  EXPECT_TRUE(taken(2).empty());
}

TEST_F(HeartsFixture, TenHeartsInOneBatchReachTheReceiverAndPayTheRewardOnceUntilTheRefill) {
  const Entered a = enterWithSecret(1);
  const std::string b = enter(2);
  const std::string c = enter(3);
  EXPECT_EQ(detailsOnReturn(a, 4)["gift_heart"],
            (json{{"heart_count", 10}, {"time", 0}, {"reward_given", 0}}));

  // Seven to two players and one to the round's simulated player, who keeps nothing.
  EXPECT_EQ(give(1, a.uid, {{b, 4}, {c, 3}, {"bot-1", 1}}),
            (json{{"reward", 10}, {"sec", 300}, {"hearts", {{"hearts", 50}}}, {"count", 2}}));
  const std::int64_t firstGiftMs = wallMs();
  EXPECT_EQ(taken(2), std::vector<json>{(json{{"sendedHearts", true}, {"hearts", 54}})});
  EXPECT_EQ(taken(3), std::vector<json>{(json{{"sendedHearts", true}, {"hearts", 53}})});
  EXPECT_EQ(player(b).heartsReceived, 4);
  // The heart for the simulated player counts as sent too.
  EXPECT_EQ(player(a.uid).heartsSent, 8);
  // A gift of three with two left is refused whole, not cut down to two.
  EXPECT_EQ(give(1, a.uid, {{b, 3}}).value("code", 0), HeartRoutes::kNotAllowed) << "two are left";

  // The last two pay the reward; the refill counts from them.
  clock.advance(20 * kSecondMs);
  // The allowance reaches 0 and the reward of 10 is paid: 50 + 10 = 60.
  EXPECT_EQ(give(1, a.uid, {{b, 2}}),
            (json{{"reward", 10}, {"sec", 300}, {"hearts", {{"hearts", 60}}}, {"count", 0}}));
  const std::int64_t lastGiftMs = wallMs();
  ASSERT_GT(lastGiftMs, firstGiftMs);
  EXPECT_EQ(player(b).hearts, 56);
  EXPECT_EQ(taken(2), std::vector<json>{(json{{"sendedHearts", true}, {"hearts", 56}})});
  EXPECT_EQ(detailsOnReturn(a, 5)["gift_heart"],
            (json{{"heart_count", 0}, {"time", lastGiftMs}, {"reward_given", 0}}));

  // One millisecond short of 300 seconds after the last gift, which is already past 300 seconds
  // after the first.
  clock.advance(300 * kSecondMs - 1);
  EXPECT_EQ(give(1, a.uid, {{b, 1}}).value("code", 0), HeartRoutes::kNotAllowed);
  EXPECT_EQ(player(a.uid).hearts, 60) << "the reward is paid once";
  clock.advance(1);
  // At exactly 300 seconds the full ten are back.
  EXPECT_EQ(detailsOnReturn(a, 6)["gift_heart"]["heart_count"], 10);
  const json refilled = give(1, a.uid, {{b, 10}});
  EXPECT_EQ(refilled["count"], 0);
  EXPECT_EQ(refilled["hearts"]["hearts"], 70) << "a new allowance pays again when it runs out";
  // 4 + 2 + 10 = 16, so the refused gifts were not counted.
  EXPECT_EQ(player(b).heartsReceived, 16);
}

TEST_F(HeartsFixture, TheVideoRewardPaysOnceInItsCooldown) {
  const Entered a = enterWithSecret(1);
  const std::string b = enter(2);
  // The session belongs to the first player, so a reward claimed for the second is refused.
  EXPECT_EQ(request(1, routes::kGiveVideoReward, {{"uid", b}, {"from", b}}).value("code", 0),
            HeartRoutes::kNotYours);
  EXPECT_EQ(request(1, routes::kGiveVideoReward, {{"uid", a.uid}, {"from", a.uid}}), (json{{"sec", 1800}}));
  const std::int64_t paidMs = wallMs();
  // The video pays 50 on top of the starting 50.
  EXPECT_EQ(player(a.uid).hearts, 100);
  EXPECT_EQ(detailsOnReturn(a, 3)["gift_heart"]["reward_given"], paidMs);

  // One millisecond before the 1800 seconds are over.
  clock.advance(1800 * kSecondMs - 1);
  EXPECT_EQ(request(1, routes::kGiveVideoReward, {{"uid", a.uid}, {"from", a.uid}}).value("code", 0),
            HeartRoutes::kNotAllowed);
  EXPECT_EQ(player(a.uid).hearts, 100);
  // A refused try keeps the old time, so it does not lengthen the wait.
  EXPECT_EQ(player(a.uid).videoRewardMs, paidMs);
  clock.advance(1);
  EXPECT_EQ(request(1, routes::kGiveVideoReward, {{"uid", a.uid}, {"from", a.uid}}), (json{{"sec", 1800}}));
  EXPECT_EQ(player(a.uid).hearts, 150);
}

TEST_F(HeartsFixture, FramesAreBoughtWithHeartsAndOnlyOwnedOnesAreShown) {
  const Entered a = enterWithSecret(1);
  const std::string b = enter(2);
  const auto buy = [&](int id) { return request(1, routes::kPurchaseFrames, {{"uid", a.uid}, {"id", id}}); };
  const auto show = [&](int id) {
    return request(1, routes::kUpdateCurrentFrame, {{"uid", a.uid}, {"id", id}});
  };
  // The whole price list is sent at entry, so the game shows the prices the shop charges.
  EXPECT_EQ(detailsOnReturn(a, 3)["framePrice"], json(ShopRoutes::kPrices));

  // Frame 2 takes 40 of the 50 hearts. The owned frames come back as text holding a list, not as a
  // JSON array.
  EXPECT_EQ(buy(2), (json{{"success", true}, {"frames", "[1,2]"}, {"hearts", 10}}));
  EXPECT_EQ(buy(2), (json{{"success", true}, {"frames", "[1,2]"}, {"hearts", 10}})) << "owned: no charge";
  // Too few hearts is an ordinary reply with "success" false and unchanged values, not an error
  // code.
  EXPECT_EQ(buy(8), (json{{"success", false}, {"frames", "[1,2]"}, {"hearts", 10}})) << "300 hearts short";
  // Ids run from 1 to 8, so 0 and 9 are bad requests, and so are a number sent as text and a
  // missing id.
  for (const json& body : {json{{"uid", a.uid}, {"id", 0}}, json{{"uid", a.uid}, {"id", 9}},
                           json{{"uid", a.uid}, {"id", "2"}}, json{{"uid", a.uid}}}) {
    EXPECT_EQ(request(1, routes::kPurchaseFrames, body).value("code", 0), ShopRoutes::kBadRequest) << body;
  }
  EXPECT_EQ(request(1, routes::kPurchaseFrames, {{"uid", b}, {"id", 2}}).value("code", 0),
            ShopRoutes::kNotYours);
  connect(9);
  EXPECT_EQ(request(9, routes::kPurchaseFrames, {{"uid", a.uid}, {"id", 2}}).value("code", 0),
            ShopRoutes::kNotEntered);
  EXPECT_EQ(player(a.uid).hearts, 10);
  // Each player starts with frame 1, and the purchase tried in the second player's name added
  // nothing.
  EXPECT_EQ(player(b).frames, std::vector<int>{1});

  EXPECT_EQ(show(8).value("code", 0), ShopRoutes::kNotOwned);
  // A refused choice leaves the current frame as it was.
  EXPECT_EQ(player(a.uid).currentFrame, 1);
  EXPECT_FALSE(show(2).contains("code"));
  // Read on a new session, so the choice must have been stored and not just answered.
  const json profile = detailsOnReturn(a, 4)["profile"];
  EXPECT_EQ(profile["current_frame"], 2);
  EXPECT_EQ(profile["frames"], "[1,2]");
  // Another player's session sees the chosen frame as well.
  EXPECT_EQ(request(2, routes::kUserFrames, {{"userArray", {a.uid}}})[0]["current_frame"], 2);
}

}  // namespace
}  // namespace varnolo::server
