/*
 * Checks the global ranking panel: the numbers and places of its rows, the title, the glide to the
 * own row, the buttons, the pictures and the ad. createTopRankArea gets the whole list at once,
 * and one round of five look-ups follows: usernames, progress, frames, avatars and profile
 * pictures. The panel counts as loaded after the last of them, and showAd runs then. Downloads
 * started by the picture replies change rows that are already drawn.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/text/text.hpp"
#include "game/account/avatars.hpp"
#include "game/account/player_state.hpp"
#include "game/leaderboard/leaderboard_fixture.hpp"

namespace varnolo::game::testing {
namespace {

using GlobalTest = LeaderboardTest;
using Ids = std::vector<std::string>;

// Record i has the id p<i>, a time of 1000 + 100 * i and the rank i + 1, so p6 has 1600 and rank
// 7. A non-empty ownAt replaces the id at ownIndex, which must be below count because the access
// is not checked.
std::vector<RankRecord> ranked(std::size_t count, const std::string& ownAt = {}, std::size_t ownIndex = 0) {
  std::vector<RankRecord> list;
  for (std::size_t i = 0; i < count; ++i) {
    list.push_back({"p" + std::to_string(i), 1000 + static_cast<std::int64_t>(i) * 100,
                    static_cast<std::int64_t>(i) + 1});
  }
  if (!ownAt.empty()) list[ownIndex].id = ownAt;
  return list;
}
Ids idsOf(const std::vector<RankRecord>& records) {
  Ids ids;
  for (const auto& r : records) ids.push_back(r.id);
  return ids;
}
// The text of the rank at the row's left.
std::string rankOf(const engine::Group& row) {
  // Relies on the rank being the first text added to a row; a text put before it would be returned
  // instead.
  for (const auto& child : row.children()) {
    if (auto* t = dynamic_cast<const engine::Text*>(child.get())) return t->text();
  }
  return {};
}
std::string titleOf(const engine::Group& group) {
  for (const auto& child : group.children()) {
    auto* t = dynamic_cast<const engine::Text*>(child.get());
    // The title is told from the group's other texts by this beginning, blanks included; a group
    // without one gives an empty string.
    if (t != nullptr && t->text().starts_with(" -  ")) return t->text();
  }
  return {};
}

TEST_F(GlobalTest, BelowFifteenRowsAreNumberedByPositionAndTheListGlidesToTheOwnRow) {
  // The own record is at index 6, thus in seventh place, which agrees with the rank of 7 passed
  // below.
  const auto list = ranked(15, "player-1", 6);
  board->createTopRankArea(group(), list, 7, 20);
  EXPECT_EQ(titleOf(*group()), " -  7/20");
  answerGlobal(idsOf(list));

  const auto rowList = rows(false);
  ASSERT_EQ(rowList.size(), 15U);
  for (std::size_t i = 0; i < rowList.size(); ++i) EXPECT_EQ(rankOf(*rowList[i]), std::to_string(i + 1));
  EXPECT_EQ(find(listView(false)->content(), "scrolldots"), nullptr);
  EXPECT_FLOAT_EQ(rowList[0]->y(), 62);
  EXPECT_FLOAT_EQ(rowList[14]->y(), 62 + 14 * 110);
  EXPECT_TRUE(has(shown(*rowList[6]), "myplayerbarsmall"));

  // Taken from the row itself, so the expected position below follows the size of the art.
  const float barHeight = find(*rowList[6], "myplayerbarsmall")->height();
  // The glide takes time; the position is compared once it has ended.
  f.advance(600);
  // The own row lies at 62 + 6 * 110 = 722, and the content moves up by that less two bar heights,
  // which leaves two bars' worth of rows in view above it.
  EXPECT_FLOAT_EQ(listView(false)->contentPosition().y, -(rowList[6]->y() - 2 * barHeight));
}

TEST_F(GlobalTest, FromFifteenRowsShowTheirRecordsRanksWithDotsBeforeTheEleventh) {
  auto list = ranked(13, "player-1", 12);
  // Indexes 10 to 12 get the ranks 40 to 42, so the list jumps from 10 to 40 and the own record at
  // index 12 has the rank 42 passed below.
  for (std::size_t i = 10; i < 13; ++i) list[i].rank = 30 + static_cast<std::int64_t>(i);
  // This list is shorter than the one of the test before, 13 rows against 15, and still takes the
  // other form, so its length is not what decides; the own rank and the total are what is larger
  // here.
  board->createTopRankArea(group(), list, 42, 50);
  answerGlobal(idsOf(list));

  const auto rowList = rows(false);
  ASSERT_EQ(rowList.size(), 13U);
  for (std::size_t i = 0; i < rowList.size(); ++i)
    EXPECT_EQ(rankOf(*rowList[i]), std::to_string(list[i].rank));
  auto* dots = find(listView(false)->content(), "scrolldots");
  ASSERT_NE(dots, nullptr);
  EXPECT_GT(dots->y(), rowList[9]->y());
  EXPECT_LT(dots->y(), rowList[10]->y());
  // Neighbouring rows are otherwise 110 apart; the further 70 make room for the dots.
  EXPECT_FLOAT_EQ(rowList[10]->y() - rowList[9]->y(), 180);
}

TEST_F(GlobalTest, TheTitleShowsTheUnrankedAsOneAndAStarWithoutAnOwnTime) {
  struct Case {
    std::int64_t rank;
    std::int64_t ownTime;
    std::string title;
  };
  // A rank of 999 is written as 1 if the player has a time. An own time of 0 comes before that and
  // gives the star whatever the rank is, as the second and third cases show.
  for (const auto& c : {Case{999, 1200, " -  1/30"}, Case{999, 0, " -  */30"}, Case{4, 0, " -  */30"},
                        Case{16, 800, " -  16/30"}}) {
    // Each case needs a new screen, because a second createTopRankArea on the same one does not
    // load the panel again.
    LeaderboardScreen screen(*f.context);
    // The own time is found through the player's id in the list, while the own rank is passed
    // separately.
    std::vector<RankRecord> list{{"p0", 500, 1}, {"player-1", c.ownTime, 2}};
    screen.createTopRankArea(screen.leaderboardGroup().get(), list, c.rank, 30);
    EXPECT_EQ(titleOf(*screen.leaderboardGroup()), c.title);
  }
}

TEST_F(GlobalTest, ATopThreeOwnRowAndMissingTimesDoNotScrollAndShowDashes) {
  // The own row is second. Fifteen rows make the list as long as the one that glides in the first
  // test, so staying at 0 is due to the row's place.
  std::vector<RankRecord> list{{"p0", 500, 1}, {"player-1", 0, 2}, {"p2", 0, 3}};
  for (std::size_t i = 3; i < 15; ++i)
    list.push_back({"p" + std::to_string(i), 2000, static_cast<std::int64_t>(i + 1)});
  board->createTopRankArea(group(), list, 2, 15);
  answerGlobal(idsOf(list));
  f.advance(600);
  EXPECT_FLOAT_EQ(listView(false)->contentPosition().y, 0);

  const auto rowList = rows(false);
  const auto timed = shown(*rowList[0]);
  EXPECT_TRUE(has(timed, "0s"));
  EXPECT_TRUE(has(timed, "500ms"));
  // This record has the rank 3, but without a time the star takes its place.
  const auto untimed = shown(*rowList[2]);
  EXPECT_TRUE(has(untimed, "--:--"));
  EXPECT_TRUE(has(untimed, "*"));
  EXPECT_FALSE(has(untimed, "0s"));
}

TEST_F(GlobalTest, WideMillisecondsEndClearOfTheHeartButton) {
  // Each time has three digits of milliseconds, 888, 608 and 999, with one or two digits of
  // seconds before them.
  const std::vector<RankRecord> list{{"p0", 15888, 1}, {"p1", 40608, 2}, {"p2", 9999, 3}};
  board->createTopRankArea(group(), list, 4, 4);
  answerGlobal(idsOf(list));

  const auto rowList = rows(false);
  ASSERT_EQ(rowList.size(), 3U);
  for (const auto* row : rowList) {
    const engine::Text* millis = nullptr;
    for (const auto& child : row->children()) {
      const auto* t = dynamic_cast<const engine::Text*>(child.get());
      if (t != nullptr && t->text().ends_with("ms")) millis = t;
    }
    const auto* heart = find(*row, "heartbuttonbigup");
    ASSERT_NE(millis, nullptr);
    ASSERT_NE(heart, nullptr);
    // A text without a width would pass the next check without proving anything.
    ASSERT_GT(millis->parentBounds().width, 0) << millis->text();
    EXPECT_LT(millis->parentBounds().right(), heart->parentBounds().x) << millis->text();
  }
}

TEST_F(GlobalTest, AddFriendOnlyOnStrangersAndItSendsOneRequestThenShowsPending) {
  player().setFriends(Ids{"pal"});
  const std::vector<RankRecord> list{
      {"player-1", 900, 1}, {"pal", 1000, 2}, {"guest77", 1100, 3}, {"x", 1200, 4}};
  board->createTopRankArea(group(), list, 1, 4);
  answerGlobal(idsOf(list));

  const auto rowList = rows(false);
  ASSERT_EQ(rowList.size(), 4U);
  // For each row, whether it has the heart and whether it has the add-friend button. The player's
  // own row has neither, the friend and guest77 have the heart alone, and just the stranger "x"
  // has both.
  const std::vector<std::pair<bool, bool>> heartAndAdd{
      {false, false}, {true, false}, {true, false}, {true, true}};
  for (std::size_t i = 0; i < rowList.size(); ++i) {
    const auto labels = shown(*rowList[i]);
    EXPECT_EQ(has(labels, "heartbuttonbigup"), heartAndAdd[i].first) << list[i].id;
    EXPECT_EQ(has(labels, "addfriendup"), heartAndAdd[i].second) << list[i].id;
  }

  tap(*find(*rowList[3], "addfriendup"));
  // The friend request goes out as a notification, so the test looks there and not among the
  // requests.
  ASSERT_EQ(f.client().notifications.size(), 1U);
  EXPECT_EQ(f.client().notifications[0].route, routes::kSendFriendRequest);
  EXPECT_EQ(f.client().notifications[0].body["from"], "player-1");
  EXPECT_EQ(f.client().notifications[0].body["to"], "x");
  // No reply is answered between the tap and this look: the row changes on the tap itself.
  const auto after = shown(*rowList[3]);
  EXPECT_TRUE(has(after, "pending"));
  EXPECT_FALSE(has(after, "addfriendup"));
}

class GuestGlobalTest : public LeaderboardTest {
 protected:
  // The false makes the player of the fixture a guest.
  GuestGlobalTest() : LeaderboardTest(false) {}
};

TEST_F(GuestGlobalTest, AGuestSeesHeartsOnOtherRowsAndNoAddFriend) {
  const std::vector<RankRecord> list{{"player-1", 900, 1}, {"x", 1000, 2}, {"y", 1100, 3}};
  board->createTopRankArea(group(), list, 1, 3);
  answerGlobal(idsOf(list));
  const auto rowList = rows(false);
  ASSERT_EQ(rowList.size(), 3U);
  EXPECT_FALSE(has(shown(*rowList[0]), "heartbuttonbigup"));
  for (std::size_t i = 1; i < rowList.size(); ++i) {
    EXPECT_TRUE(has(shown(*rowList[i]), "heartbuttonbigup"));
    // "x" is the same stranger who has the button in the test above; what differs is that the
    // player is a guest.
    EXPECT_FALSE(has(shown(*rowList[i]), "addfriendup"));
  }
}

TEST_F(GlobalTest, PicturesAreAskedForPicturePlayersOnlyAndACachedOneNeedsNoDownload) {
  const std::string cached = picture_cache::fileFor("a", picture_cache::kRankingSuffix, false);
  const std::string fetched = picture_cache::fileFor("b", picture_cache::kRankingSuffix, false);
  Bitmap picture(4, 4);
  const auto temporary = f.engine().directories().temporary;
  ASSERT_TRUE(f.net.game.images().writePng(picture, temporary / cached));
  // Gives the later download real PNG bytes to deliver. It is not stored under a cache name, so no
  // row picks it up by itself.
  ASSERT_TRUE(f.net.game.images().writePng(picture, temporary / "source.png"));

  const std::vector<RankRecord> list{{"a", 900, 1}, {"b", 1000, 2}, {"c", 1100, 3}, {"d", 1200, 4}};
  board->createTopRankArea(group(), list, 1, 4);
  f.client().answer(routes::kGetUsernames, namesOf(idsOf(list)));
  f.client().answer(routes::kGetProgressBundle, json::array());
  f.client().answer(routes::kGetUserFrames, json::array());
  // The entries are out of order on purpose. Avatar 2 is a picture and 1 is not, so "c" must be
  // left out of the next request.
  f.client().answer(routes::kGetUserAvatar, json::array({{{"uid", "d"}, {"current_avatar", 2}},
                                                         {{"uid", "a"}, {"current_avatar", 2}},
                                                         {{"uid", "b"}, {"current_avatar", 2}},
                                                         {{"uid", "c"}, {"current_avatar", 1}}}));
  // The ids follow the order of the rows, not that of the reply. "a" is asked for although its
  // picture is cached; the cache saves the download, not the look-up.
  EXPECT_EQ(lastBody(routes::kGetUserProfilePic)["userArray"], json({"a", "b", "d"}));
  f.client().answer(routes::kGetUserProfilePic,
                    json::array({{{"uid", "d"}, {"pic", "defualt"}},
                                 {{"uid", "b"}, {"pic", "https://pics.test/b.png"}},
                                 {{"uid", "a"}, {"pic", "https://pics.test/a.png"}}}));

  // Only the picture that is not cached is fetched.
  ASSERT_EQ(f.net.network.transfers.size(), 1U);
  EXPECT_EQ(f.net.network.transfers[0].url, "https://pics.test/b.png");
  const auto rowList = rows(false);
  EXPECT_TRUE(has(shown(*rowList[0]), cached));
  // Until the bytes arrive the row must not show the picture.
  EXPECT_FALSE(has(shown(*rowList[1]), fetched));

  std::ifstream source(temporary / "source.png", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()};
  f.net.network.answer("b.png", 200, bytes);
  // Gives the game a moment to take in the finished download.
  f.advance(50);
  // rowList still holds the rows from before the download: the picture goes into the existing row,
  // which is not built anew.
  EXPECT_TRUE(has(shown(*rowList[1]), fetched));
  EXPECT_FALSE(has(shown(*rowList[1]), "profilepicN"));
}

TEST_F(GlobalTest, RepliesAreMatchedByUidWithDefaultsForMissingEntries) {
  const std::vector<RankRecord> list{{"a", 900, 1}, {"b", 1000, 2}, {"c", 1100, 3}};
  board->createTopRankArea(group(), list, 1, 3);
  f.client().answer(routes::kGetUsernames,
                    json::array({{{"uid", "c"}, {"username", "Cleo"}}, {{"uid", "a"}, {"username", "Ada"}}}));
  f.client().answer(routes::kGetProgressBundle, json::array({{{"uid", "c"}, {"prog", 100}}}));
  f.client().answer(routes::kGetUserFrames, json::array({{{"uid", "b"}, {"current_frame", 4}}}));
  // A reply that is no list counts as nobody having a picture. The next look-up is still sent,
  // with an empty array, so the chain goes on to its end.
  f.client().answer(routes::kGetUserAvatar, "no list");
  EXPECT_EQ(lastBody(routes::kGetUserProfilePic)["userArray"], json::array());
  f.client().answer(routes::kGetUserProfilePic, json::array());

  const auto rowList = rows(false);
  ASSERT_EQ(rowList.size(), 3U);
  const auto a = shown(*rowList[0]);
  const auto b = shown(*rowList[1]);
  const auto c = shown(*rowList[2]);
  EXPECT_TRUE(has(a, "Ada"));
  EXPECT_TRUE(has(b, "b"));
  EXPECT_TRUE(has(c, "Cleo"));
  EXPECT_TRUE(has(a, "playerframedefault"));
  EXPECT_TRUE(has(b, "playerframe4"));
  EXPECT_FALSE(has(a, "crown"));
  EXPECT_TRUE(has(c, "crown"));
}

TEST_F(GlobalTest, ShowAdRunsOnceAfterTheRowsAndNotAgainOnALaterPush) {
  int ads = 0;
  std::size_t rowsAtAd = 0;
  board->showAd = [&] {
    ++ads;
    // Counted inside the callback, which is how the test knows that the rows were there before the
    // ad.
    rowsAtAd = rows(false).size();
  };
  const std::vector<RankRecord> list{{"a", 900, 1}, {"b", 1000, 2}};
  // False means that the panel was not there yet; the same call at the end of the test returns
  // true and sends no further look-up.
  EXPECT_FALSE(board->createTopRankArea(group(), list, 1, 2));
  f.client().answer(routes::kGetUsernames, namesOf(idsOf(list)));
  f.client().answer(routes::kGetProgressBundle, json::array());
  f.client().answer(routes::kGetUserFrames, json::array());
  f.client().answer(routes::kGetUserAvatar, json::array());
  EXPECT_EQ(ads, 0);
  f.client().answer(routes::kGetUserProfilePic, json::array());
  EXPECT_EQ(ads, 1);
  EXPECT_EQ(rowsAtAd, 2U);
  // The callback is emptied once it has run, so a later push finds nothing to call.
  EXPECT_FALSE(board->showAd);
  EXPECT_TRUE(has(events(), "action_GlobalRank_Loaded"));

  EXPECT_TRUE(board->createTopRankArea(group(), list, 1, 2));
  EXPECT_EQ(sent(routes::kGetUsernames), 1U);
}

TEST_F(GlobalTest, AfterClearRepliesAndDownloadsDrawNothingLogNothingAndShowNoAd) {
  int ads = 0;
  board->showAd = [&] { ++ads; };
  const std::vector<RankRecord> list{{"a", 900, 1}};
  board->createTopRankArea(group(), list, 1, 1);
  f.client().answer(routes::kGetUsernames, namesOf({"a"}));
  f.client().answer(routes::kGetProgressBundle, json::array());
  f.client().answer(routes::kGetUserFrames, json::array());
  f.client().answer(routes::kGetUserAvatar, entries({"a"}, "current_avatar", 2));
  // Cleared before the fifth and last reply, the one that would otherwise load the panel, run the
  // ad and start a download.
  board->clear();
  // The reply carries a real address, so the empty list of transfers below shows that the cleared
  // board ignored it.
  f.client().answer(routes::kGetUserProfilePic, entries({"a"}, "pic", "https://pics.test/a.png"));
  EXPECT_EQ(ads, 0);
  EXPECT_FALSE(has(events(), "action_GlobalRank_Loaded"));
  EXPECT_TRUE(f.net.network.transfers.empty());
  EXPECT_EQ(listView(false), nullptr);
}

}  // namespace
}  // namespace varnolo::game::testing
