/*
 * Feeds server JSON to the entry readers and checks what survives. A profile that is no object
 * gives no record, while a member of the wrong type reads as absent and the rest is kept. Frames
 * and friend lists may come as JSON lists or as text holding one, and numeric ids become text. The
 * chat backlog is flattened into single messages, and the guesser list is refused as a whole when
 * its shape is wrong.
 */
#include "game/account/entry_records.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace varnolo::game {
namespace {

using nlohmann::json;
using Ids = std::vector<std::string>;

TEST(EntryRecordsTest, ProfileReadsEveryMemberAndDecodesFramesText) {
  // The keys have to match the server letter for letter, consicutive_games included, whatever the
  // member here is called.
  const auto p = ProfileRecord::read(json::parse(R"({
      "pic": "https://pics/a.png", "current_avatar": 2, "current_frame": 5, "frames": "[1, 3, 5]",
      "hearts": 40, "hearts_received": 7, "hearts_sent": 9.0, "games_played": 12, "fastest_guess": 1500,
      "best_rank": 1, "consicutive_games": 3, "words_guessed": 30, "correctGuesses": 31})"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->pic, "https://pics/a.png");
  EXPECT_EQ(p->currentAvatar, 2);
  EXPECT_EQ(p->currentFrame, 5);
  EXPECT_EQ(p->frames, (std::vector<std::int64_t>{1, 3, 5}));
  EXPECT_EQ(p->hearts, 40);
  EXPECT_EQ(p->heartsReceived, 7);
  EXPECT_EQ(p->heartsSent, 9);  // an integral float still counts
  EXPECT_EQ(p->gamesPlayed, 12);
  EXPECT_EQ(p->fastestGuessMs, 1500);
  EXPECT_EQ(p->bestRank, 1);
  EXPECT_EQ(p->consecutiveGames, 3);
  EXPECT_EQ(p->wordsGuessed, 30);
  EXPECT_EQ(p->correctGuesses, 31);
}

TEST(EntryRecordsTest, OddProfileMembersReadAsAbsent) {
  struct Case {
    const char* body;
    bool framesPresent;
  };
  // Wrong types, bad frames text and fractions are skipped; the rest of the record stays.
  for (const Case& c :
       {Case{R"({"frames": "[1, 2", "hearts": 4})", false},
        Case{R"({"frames": "{\"a\":1}", "hearts": 4})", false},
        Case{R"({"frames": "[1, \"x\"]", "hearts": 4})", false}, Case{R"({"frames": 5, "hearts": 4})", false},
        Case{R"({"frames": "[]", "hearts": 4})", true}, Case{R"({"frames": [2], "hearts": 4})", true}}) {
    SCOPED_TRACE(c.body);
    const auto p = ProfileRecord::read(json::parse(c.body));
    ASSERT_TRUE(p);
    // Text that is cut off, holds an object or has a single wrong element makes the whole list
    // absent; "[]" is a valid list, present and empty.
    EXPECT_EQ(p->frames.has_value(), c.framesPresent);
    EXPECT_EQ(p->hearts, 4);
  }
  const auto odd = ProfileRecord::read(json::parse(R"({"hearts": "40", "pic": 3, "current_frame": 2.5})"));
  ASSERT_TRUE(odd);
  // Text for a number, a number for text and 2.5 for a whole number are each skipped, which leaves
  // a record equal to a fresh one.
  EXPECT_EQ(*odd, ProfileRecord{});
  EXPECT_FALSE(ProfileRecord::read(json::parse(R"("profile")")));
}

TEST(EntryRecordsTest, FriendListsComeAsListsOrAsJsonText) {
  struct Case {
    const char* body;
    std::optional<Ids> friends;
    std::optional<Ids> pending;
  };
  for (const Case& c : {
           Case{R"({"friends": ["a", "b"], "pending_friends": "[\"c\"]"})", Ids{"a", "b"}, Ids{"c"}},
           Case{R"({"friends": "[\"a\", 7]"})", Ids{"a", "7"}, std::nullopt},
           // Text that does not decode replaces the list with an empty one; another type is absent.
           Case{R"({"friends": "not json", "pending_friends": 3})", Ids{}, std::nullopt},
           Case{R"({"friends": "{}", "pending_friends": null})", Ids{}, std::nullopt},
       }) {
    SCOPED_TRACE(c.body);
    const auto f = FriendsRecord::read(json::parse(c.body));
    ASSERT_TRUE(f);
    // Nothing and an empty list differ: "not json" gives an empty list, the number 3 gives none.
    // In the frames of a profile, undecodable text is absent instead. The element 7 is kept as
    // "7".
    EXPECT_EQ(f->friends, c.friends);
    EXPECT_EQ(f->pendingFriends, c.pending);
  }
}

TEST(EntryRecordsTest, DetailsReadTheirRecordsAndOnlyATrueExistsCounts) {
  const auto d = EntryDetails::read(json::parse(R"({
      "uid": "u1", "username": "Ann", "type": "f", "framePrice": [0, 10, 20], "exists": true,
      "profile": {"hearts": 3}, "gift_heart": {"heart_count": 5, "time": 0, "reward_given": 1700000000000},
      "friends": {"friends": []}, "progress": {"link": "https://x/c.zip", "currentChallenge": 12, "prog": 40}})"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->uid, "u1");
  EXPECT_EQ(d->username, "Ann");
  EXPECT_EQ(d->loginType, "f");
  EXPECT_EQ(d->framePrice, (std::vector<std::int64_t>{0, 10, 20}));
  EXPECT_TRUE(d->exists);
  ASSERT_TRUE(d->profile);
  EXPECT_EQ(d->profile->hearts, 3);
  // The order is heart_count, time, reward_given; the last value does not fit into 32 bits.
  EXPECT_EQ(d->giftHeart, (GiftHeartRecord{5, 0, 1700000000000}));
  ASSERT_TRUE(d->progress);
  EXPECT_EQ(d->progress->link, "https://x/c.zip");
  EXPECT_EQ(d->progress->currentChallenge, "12");
  EXPECT_EQ(json::parse(d->progress->whole)["prog"], 40);  // kept whole for saving

  for (const char* exists : {R"({"exists": "true"})", R"({"exists": 1})", R"({})", R"({"exists": false})"}) {
    SCOPED_TRACE(exists);
    // The text "true" and the number 1 do not count, and neither does a missing member.
    EXPECT_FALSE(EntryDetails::read(json::parse(exists))->exists);
  }
  const auto guest = EntryDetails::read(json::parse(R"({"uid": "guest1", "profile": "x", "progress": []})"));
  ASSERT_TRUE(guest);
  EXPECT_FALSE(guest->username);
  EXPECT_FALSE(guest->profile);
  EXPECT_FALSE(guest->progress);
}

TEST(EntryRecordsTest, BacklogFlattensInOrderAndSkipsMalformedGroups) {
  const auto backlog = readChatBacklog(json::parse(R"({"chat": [
      ["ann", "hi", "there"], [], [5, "x"], ["bob", 3, "yo"], "junk"]})"));
  // The first element of a group is the sender and each further text is one message: ann's group
  // gives two, bob's 3 is dropped, and the empty group and "junk" give none.
  EXPECT_EQ(backlog,
            (std::vector<BacklogMessage>{{"ann", "hi"}, {"ann", "there"}, {"5", "x"}, {"bob", "yo"}}));
  EXPECT_TRUE(readChatBacklog(json::parse(R"({"chat": "none"})")).empty());
}

TEST(EntryRecordsTest, TopGuessersNeedAListOfRecordsAndRowsAnIdOrAName) {
  const auto rows = readTopGuessers(json::parse(R"([{"user_id": "a", "username": "Ann", "g": 9},
      {"username": "nobody"}, {"g": 4}, {"user_id": 7, "username": "Guest"}])"));
  ASSERT_TRUE(rows);
  // The row with g alone is dropped, the others stay, and 7 becomes "7".
  EXPECT_EQ(*rows,
            (std::vector<TopGuesserRecord>{
                {"a", "Ann", 9}, {std::nullopt, "nobody", std::nullopt}, {"7", "Guest", std::nullopt}}));
  EXPECT_EQ(readTopGuessers(json::array()), std::vector<TopGuesserRecord>{});
  for (const char* notRecords : {R"({"user_id": "a"})", R"([{"user_id": "a"}, 5])", R"(["a", "b"])", "7"}) {
    // One element that is no object spoils the list, unlike a row that merely lacks its members.
    // An empty list is accepted.
    EXPECT_FALSE(readTopGuessers(json::parse(notRecords))) << notRecords;
  }
}

}  // namespace
}  // namespace varnolo::game
