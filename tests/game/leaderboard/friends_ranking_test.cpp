/*
 * Checks the friends' panel of the leaderboard: how online records and friends merge into one
 * list, how that list is looked up in pages, and what the rows show. A test usually sets the
 * friends, creates the panel from online records and then answers four look-ups in order:
 * usernames, progress, frames and avatars. The avatars complete a page, after which the next page
 * is asked for or the panel is logged as loaded. The list merging itself is tested without a
 * screen.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/account/avatars.hpp"
#include "game/account/player_state.hpp"
#include "game/leaderboard/friends_ranking.hpp"
#include "game/leaderboard/leaderboard_fixture.hpp"

namespace varnolo::game::testing {
namespace {

using FriendsTest = LeaderboardTest;
using Ids = std::vector<std::string>;

Ids idsOf(const std::vector<RankRecord>& records) {
  Ids ids;
  for (const auto& r : records) ids.push_back(r.id);
  return ids;
}

TEST(FriendsRankingLists, OnlineFirstThenFriendsWithoutARecordAndNobodyWithoutOnlineRecords) {
  struct Case {
    std::vector<RankRecord> online;
    Ids friends;
    Ids shown;
    std::size_t offline;
  };
  const std::vector<Case> cases{
      // The own record is no friend and still listed; a friend with a record is not listed twice.
      {{{"a", 900, 1}, {"player-1", 1500, 2}}, {"b", "a", "c"}, {"a", "player-1", "b", "c"}, 2},
      {{}, {"b"}, {}, 1},
      {{}, {}, {}, 0},
  };
  for (const auto& c : cases) {
    const auto lists = FriendsRanking::mergeLists(c.online, c.friends);
    // For the second case this is empty although offlineCount is 1: without online records the
    // friends are counted but not shown.
    EXPECT_EQ(lists.idsToShow(), c.shown);
    EXPECT_EQ(lists.onlineCount, c.online.size());
    EXPECT_EQ(lists.offlineCount, c.offline);
    // Everything after the online records is a friend without one, and has to carry a time and a
    // rank of 0.
    for (std::size_t i = c.online.size(); i < lists.merged.size(); ++i) {
      EXPECT_EQ(lists.merged[i].timeMs, 0);
      EXPECT_EQ(lists.merged[i].rank, 0);
    }
  }
}

TEST_F(FriendsTest, PagesOfTenLoadOneAfterAnother) {
  std::vector<RankRecord> online;
  // Six online records and 20 friends, of whom o0 to o2 already have a record, give 6 + 17 = 23
  // rows: pages of 10, 10 and 3. The records o3 to o5 belong to nobody in the friends' list and
  // are listed all the same.
  for (int i = 0; i < 6; ++i) online.push_back({"o" + std::to_string(i), 1000 + i, i + 1});
  Ids friends{"o0", "o1", "o2"};
  for (int i = 0; i < 17; ++i) friends.push_back("f" + std::to_string(i));
  player().setFriends(friends);
  board->createFriendsRankArea(group(), true, FriendsRanks{online, {}}, {}, {});

  const auto all = FriendsRanking::mergeLists(online, friends).idsToShow();
  ASSERT_EQ(all.size(), 23U);
  const std::vector<Ids> pages{
      {all.begin(), all.begin() + 10}, {all.begin() + 10, all.begin() + 20}, {all.begin() + 20, all.end()}};
  for (std::size_t p = 0; p < pages.size(); ++p) {
    ASSERT_EQ(sent(routes::kGetUsernames), p + 1);
    // The ids are compared with their order, so a page must follow the merged list exactly.
    EXPECT_EQ(lastBody(routes::kGetUsernames)["userArray"], json(pages[p]));
    f.client().answer(routes::kGetUsernames, namesOf(pages[p]));
    f.client().answer(routes::kGetProgressBundle, entries(pages[p], "prog", 0));
    f.client().answer(routes::kGetUserFrames, entries(pages[p], "current_frame", 1));
    // The next page waits for this page's last look-up.
    EXPECT_EQ(sent(routes::kGetUsernames), p + 1);
    // Holds on the last page too: the panel is not loaded until that page's avatars are answered.
    EXPECT_FALSE(has(events(), "action_FriendsRank_Loaded"));
    f.client().answer(routes::kGetUserAvatar, entries(pages[p], "current_avatar", 1));
    // Earlier pages keep their rows: 10 after the first, 1 * 10 + 10 = 20 after the second and 2 *
    // 10 + 3 = 23 at the end.
    EXPECT_EQ(rows(true).size(), p * 10 + pages[p].size());
  }
  EXPECT_EQ(sent(routes::kGetUsernames), 3U);
  EXPECT_EQ(logged("action_FriendsRank_Loaded"), 1);
  EXPECT_EQ(lastBody(routes::kGetProgressBundle)["rid"], "m");

  // Online rows are ranked with their times; the rest are invitations.
  const auto rowList = rows(true);
  // Rows 0 to 5 are the online ones, so row 6 is f0, the first invitation, and row 22 is f16.
  EXPECT_TRUE(has(shown(*rowList[5]), "timericon"));
  EXPECT_FALSE(has(shown(*rowList[5]), "Invite to play"));
  EXPECT_TRUE(has(shown(*rowList[6]), "Invite to play"));
  EXPECT_TRUE(has(shown(*rowList[6]), "inviteup"));
  EXPECT_FALSE(has(shown(*rowList[6]), "timericon"));
  EXPECT_TRUE(has(shown(*rowList[22]), "name-f16"));
  // Each row stands 150 below the one before.
  EXPECT_FLOAT_EQ(rowList[0]->y(), 90);
  EXPECT_FLOAT_EQ(rowList[22]->y(), 90 + 22 * 150);
}

TEST_F(FriendsTest, TimesUnderASecondShowTheirMillisecondsAndMissingOnesDashesWithAStar) {
  struct Case {
    RankRecord record;
    Ids expected;
    Ids absent;
  };
  // A time of 0 or less shows dashes, and a star in place of the rank even if the record has one.
  // A rank of 0 gives the star as well, but leaves a valid time in view: 1500 still reads 1s and
  // 500ms.
  const std::vector<Case> cases{
      {{"a", 800, 3}, {"3", "0s", "800ms"}, {"--:--", "*"}},
      {{"b", 12345, 4}, {"4", "12s", "345ms"}, {"--:--", "*"}},
      {{"c", 0, 2}, {"*", "--:--"}, {"0s", "2"}},
      {{"d", 1500, 0}, {"*", "1s", "500ms"}, {"--:--"}},
      {{"e", -5, 6}, {"*", "--:--"}, {"6"}},
  };
  std::vector<RankRecord> online;
  for (const auto& c : cases) online.push_back(c.record);
  player().setFriends(idsOf(online));
  board->createFriendsRankArea(group(), true, FriendsRanks{online, {}}, {}, {});
  // Five records fit in one page of ten, so one round of answers draws all the rows.
  answerPage(idsOf(online));

  const auto rowList = rows(true);
  ASSERT_EQ(rowList.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto labels = shown(*rowList[i]);
    for (const auto& label : cases[i].expected)
      EXPECT_TRUE(has(labels, label)) << cases[i].record.id << " " << label;
    for (const auto& label : cases[i].absent)
      EXPECT_FALSE(has(labels, label)) << cases[i].record.id << " " << label;
  }
}

TEST_F(FriendsTest, OwnRowHasItsOwnBarAndNoHeartOrChatWhileAFriendsRowOpensTheChat) {
  int chats = 0;
  player().setFriends(Ids{"a"});
  // The own record comes first here, so row 0 is the player and row 1 the friend.
  board->createFriendsRankArea(group(), true, FriendsRanks{{{"player-1", 900, 1}, {"a", 1200, 2}}, {}}, {},
                               [&] { ++chats; });
  answerPage({"player-1", "a"});

  const auto rowList = rows(true);
  ASSERT_EQ(rowList.size(), 2U);
  const auto own = shown(*rowList[0]);
  EXPECT_TRUE(has(own, "myplayerbar"));
  EXPECT_FALSE(has(own, "heartbuttonbigup"));
  EXPECT_FALSE(has(own, "chatbuttonup"));
  const auto other = shown(*rowList[1]);
  EXPECT_TRUE(has(other, "playerbar"));
  EXPECT_TRUE(has(other, "heartbuttonbigup"));
  ASSERT_TRUE(has(other, "chatbuttonup"));

  // The tap must both run the callback handed to createFriendsRankArea and log the event.
  tap(*find(*rowList[1], "chatbuttonup"));
  EXPECT_EQ(chats, 1);
  EXPECT_TRUE(has(events(), "button_leaderBoard_openChat"));
}

TEST_F(FriendsTest, WithoutOnlineRecordsNothingIsDrawnAndTheTextShowsOnlyWithoutFriends) {
  for (const bool withFriends : {false, true}) {
    // Each round gets its own screen, so the text of the first cannot be found in the second.
    LeaderboardScreen screen(*f.context);
    f.stage().insert(screen.leaderboardGroup());
    if (withFriends) player().setFriends(Ids{"a", "b"});
    // The fixture's client counts requests over both rounds, so each round compares with the count
    // it started from.
    const std::size_t before = sent(routes::kGetUsernames);
    screen.createFriendsRankArea(screen.leaderboardGroup().get(), true, FriendsRanks{}, {}, {});
    // With friends but no online records neither the text nor a row appears: the text depends on
    // the friends, the rows on the records.
    EXPECT_EQ(find(*screen.leaderboardGroup(), "Add more friends to challenge them!") != nullptr,
              !withFriends);

    // One round of look-ups about nobody, then the panel counts as loaded.
    ASSERT_EQ(sent(routes::kGetUsernames), before + 1);
    EXPECT_EQ(lastBody(routes::kGetUsernames)["userArray"], json::array());
    answerPage({});
    EXPECT_EQ(sent(routes::kGetUsernames), before + 1);
    EXPECT_EQ(sent(routes::kGetUserAvatar), before + 1);
    screen.leaderboardGroup()->removeFromParent();
  }
  // One for each of the two screens, since even an empty panel counts as loaded.
  EXPECT_EQ(logged("action_FriendsRank_Loaded"), 2);
}

TEST_F(FriendsTest, AnInviteIsSentOnceAndTheRowThenShowsPending) {
  player().setFriends(Ids{"a", "b"});
  board->createFriendsRankArea(group(), true, FriendsRanks{{{"a", 900, 1}}, {}}, {}, {});
  answerPage({"a", "b"});
  // "a" has a record and stands first, which leaves "b" as the invitation in row 1.
  engine::Group* offline = rows(true).at(1);
  ASSERT_TRUE(has(shown(*offline), "inviteup"));
  EXPECT_FALSE(has(shown(*offline), "pending"));

  tap(*find(*offline, "inviteup"));
  EXPECT_EQ(sent(routes::kGameInvite), 1U);
  EXPECT_EQ(lastBody(routes::kGameInvite)["to"], "b");
  EXPECT_TRUE(has(events(), "button_inviteToPlay"));
  // The labels are read again after the tap: the row has to change at once, with no reply to the
  // invitation answered in between.
  const auto labels = shown(*offline);
  EXPECT_TRUE(has(labels, "pending"));
  EXPECT_FALSE(has(labels, "inviteup"));
  EXPECT_FALSE(has(labels, "Invite to play"));
}

TEST_F(FriendsTest, RepliesAreMatchedByUidWithDefaultsForMissingEntries) {
  const Ids ids{"a", "b", "c"};
  player().setFriends(ids);
  board->createFriendsRankArea(group(), true,
                               FriendsRanks{{{"a", 900, 1}, {"b", 1000, 2}, {"c", 1100, 3}}, {}}, {}, {});
  // Out of order, one missing, one mistyped.
  f.client().answer(routes::kGetUsernames,
                    json::array({{{"uid", "c"}, {"username", "Cleo"}}, {{"uid", "a"}, {"username", "Ada"}}}));
  // 99 and 100 lie on either side of the crown's limit, so "b" gets one and "a" does not; "c" is
  // missing here and gets none.
  f.client().answer(routes::kGetProgressBundle,
                    json::array({{{"uid", "b"}, {"prog", 100}}, {{"uid", "a"}, {"prog", 99}}}));
  // The frame of "a" is a string and not a number, so it counts as missing: "a" falls back to the
  // default just as "b" does, which has no entry at all.
  f.client().answer(routes::kGetUserFrames, json::array({{{"uid", "c"}, {"current_frame", 3}},
                                                         {{"uid", "a"}, {"current_frame", "5"}}}));
  f.client().answer(routes::kGetUserAvatar, json::array());

  const auto rowList = rows(true);
  ASSERT_EQ(rowList.size(), 3U);
  const auto a = shown(*rowList[0]);
  const auto b = shown(*rowList[1]);
  const auto c = shown(*rowList[2]);
  EXPECT_TRUE(has(a, "Ada"));
  // Without a username the row shows the uid itself.
  EXPECT_TRUE(has(b, "b"));
  EXPECT_TRUE(has(c, "Cleo"));
  EXPECT_TRUE(has(a, "playerframedefault"));
  EXPECT_TRUE(has(b, "playerframedefault"));
  EXPECT_TRUE(has(c, "playerframe3"));
  EXPECT_FALSE(has(a, "crown"));
  EXPECT_TRUE(has(b, "crown"));
  EXPECT_FALSE(has(c, "crown"));
}

TEST_F(FriendsTest, ACachedFriendPictureReplacesTheLetterAvatar) {
  const std::string file = picture_cache::fileFor("a", picture_cache::kFriendSuffix, false);
  Bitmap picture(4, 4);
  // The picture must be on disk under its cache name before the avatars are answered, since the
  // row looks for it there.
  ASSERT_TRUE(f.net.game.images().writePng(picture, f.engine().directories().temporary / file));
  player().setFriends(Ids{"a", "b"});
  board->createFriendsRankArea(group(), true, FriendsRanks{{{"a", 900, 1}, {"b", 1000, 2}}, {}}, {}, {});
  f.client().answer(routes::kGetUsernames, namesOf({"a", "b"}));
  f.client().answer(routes::kGetProgressBundle, json::array());
  f.client().answer(routes::kGetUserFrames, json::array());
  // "b" shows a picture too, but none is cached: the letter stays.
  f.client().answer(routes::kGetUserAvatar, entries({"a", "b"}, "current_avatar", 2));

  const auto rowList = rows(true);
  ASSERT_EQ(rowList.size(), 2U);
  EXPECT_TRUE(has(shown(*rowList[0]), file));
  EXPECT_FALSE(has(shown(*rowList[0]), "profilepicN"));
  EXPECT_TRUE(has(shown(*rowList[1]), "profilepicN"));
  // The friends' panel takes pictures from the cache alone: even for "b", which has none there, no
  // download starts.
  EXPECT_TRUE(f.net.network.transfers.empty());
}

TEST_F(FriendsTest, RepliesAfterClearDrawAndSendNothing) {
  player().setFriends(Ids{"a"});
  board->createFriendsRankArea(group(), true, FriendsRanks{{{"a", 900, 1}}, {}}, {}, {});
  f.client().answer(routes::kGetUsernames, namesOf({"a"}));
  // The progress look-up is under way at this point, so its reply arrives at a board that has
  // already been cleared.
  board->clear();
  f.client().answer(routes::kGetProgressBundle, json::array());
  // The chain of look-ups has to stop here: a reply after clear() must not send the next one.
  EXPECT_EQ(sent(routes::kGetUserFrames), 0U);
  EXPECT_FALSE(has(events(), "action_FriendsRank_Loaded"));
  EXPECT_EQ(listView(true), nullptr);
}

}  // namespace
}  // namespace varnolo::game::testing
