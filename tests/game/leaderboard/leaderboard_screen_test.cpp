/*
 * Builds the parts of a leaderboard screen on a real group, taps them through the script driver,
 * and reads the outcome off the display tree, the player store, the event log and the requests
 * sent. The fixture puts the board's group on the stage, so taps go through real hit testing. Time
 * moves only when a test advances it, which lets the button's wait be checked to the millisecond.
 * Null groups, guests without a user name and repeated calls are covered beside the ordinary path.
 */
#include <gtest/gtest.h>

#include "game/account/player_state.hpp"
#include "game/leaderboard/leaderboard_fixture.hpp"
#include "game/leaderboard/leaderboard_screen.hpp"

namespace varnolo::game::testing {
namespace {

using ScreenTest = LeaderboardTest;

TEST_F(ScreenTest, ReturnButtonWaitsToBeShownAndIgnoresASecondReleaseForTwoSeconds) {
  int returns = 0;
  const auto bottom = board->createBottomArea(group(), [&] { ++returns; });
  ASSERT_TRUE(bottom.returnButton);
  EXPECT_FALSE(bottom.returnButton->visible());
  EXPECT_EQ(bottom.countdownBlack->text(), "NEXT GAME STARTS IN :");
  EXPECT_EQ(bottom.countdownRed->text(), "NEXT GAME STARTS IN :");
  // The red copy lies over the black one.
  EXPECT_GT(group()->indexOf(bottom.countdownRed.get()), group()->indexOf(bottom.countdownBlack.get()));

  bottom.returnButton->setVisible(true);
  // This release starts the two-second wait. It also clears the board and logs the event, so
  // leaving does not rely on the callback to clean up.
  tap(*bottom.returnButton.get());
  EXPECT_EQ(returns, 1);
  EXPECT_TRUE(board->cleared());
  EXPECT_TRUE(has(events(), "button_backToMainMenu"));

  f.advance(1000);
  tap(*bottom.returnButton.get());
  EXPECT_EQ(returns, 1);

  // Brings the total to 2100 ms since the accepted release. The ignored tap at 1000 ms must not
  // restart the wait: if it did, only 1100 ms would have passed and the count would stay at 1.
  f.advance(1100);
  tap(*bottom.returnButton.get());
  EXPECT_EQ(returns, 2);
}

TEST_F(ScreenTest, HeaderCountsComeFromTheStoreWhateverTheCallerPasses) {
  player().setPendingFriends(std::vector<std::string>{"a", "b", "c"});
  player().setHearts(42);
  // The arguments 7 and 99 differ from the stored 3 requests and 42 hearts on purpose, so the
  // texts show which source was used.
  const auto header = board->createHeartAndFriendRequest(group(), 7, 99);
  ASSERT_TRUE(header.requestIcon);
  EXPECT_EQ(header.requestIcon->label(), "friendrequests");
  EXPECT_EQ(header.requestCount->text(), "3");
  EXPECT_EQ(header.heartCount->text(), "42");
  // The heart icon stands left of the heart count, which ends left of the request icon.
  auto* hearts = find(*group(), "hearts");
  ASSERT_NE(hearts, nullptr);
  EXPECT_LE(hearts->contentBounds().right(), header.heartCount->contentBounds().x + 1);
  EXPECT_LT(header.heartCount->contentBounds().right(), header.requestIcon->contentBounds().x);

  int shops = 0;
  // The callback is set after the header was built, so the heart icon has to look it up when
  // tapped instead of keeping a copy from build time.
  board->openShop = [&] { ++shops; };
  tap(*hearts);
  EXPECT_TRUE(has(events(), "button_leaderBoard_shop"));
  EXPECT_EQ(shops, 1);
}

TEST_F(ScreenTest, BuildersWithoutAGroupDrawNothingButPanelsCountAsBuilt) {
  board->setBackground(nullptr);
  board->createTitleAndSeparator(nullptr);
  EXPECT_FALSE(board->createHeartAndFriendRequest(nullptr, 0, 0).requestIcon);
  EXPECT_FALSE(board->createBottomArea(nullptr, [] {}).returnButton);
  // The call fails for want of a group, yet it still marks the leaderboard as created.
  EXPECT_FALSE(board->createTopRankArea(nullptr, {{"x", 1, 1}}, 1, 1));
  EXPECT_TRUE(board->leaderBoardCreated());
  // A repeat call answers true but adds nothing, as the child count of 0 below shows.
  EXPECT_TRUE(board->createTopRankArea(group(), {{"x", 1, 1}}, 1, 1));
  EXPECT_FALSE(board->createFriendsRankArea(nullptr, false, std::nullopt, {}, {}));
  // The null call before it used up the one build of this panel, so a real group is refused as
  // well.
  EXPECT_FALSE(board->createFriendsRankArea(group(), false, std::nullopt, {}, {}));
  EXPECT_EQ(group()->count(), 0U);
  EXPECT_TRUE(f.client().sentOn(routes::kGetUsernames).empty());
}

// Passing false leaves the user name unset, which is what makes this player a guest.
class GuestScreenTest : public LeaderboardTest {
 protected:
  GuestScreenTest() : LeaderboardTest(false) {}
};

TEST_F(GuestScreenTest, PerksInOrderWithTheSignUpButtonAndNoSpinnerOrRequest) {
  board->setBackground(group());
  // The background and the global area's spinner; the perks need none.
  EXPECT_EQ(group()->count(), 2U);

  int logins = 0;
  EXPECT_TRUE(board->createFriendsRankArea(group(), false, std::nullopt, [&] { ++logins; }, {}));
  // A second call, as after the friends push, changes nothing.
  EXPECT_FALSE(board->createFriendsRankArea(group(), true, FriendsRanks{}, {}, {}));

  std::vector<std::string> texts;
  // The walk is depth first in child order, so comparing whole vectors also fixes the order of the
  // perks. It includes hidden texts, unlike the label check below.
  for (auto* object : allUnder(*board->friendRankGroup().get())) {
    if (auto* t = dynamic_cast<engine::Text*>(object)) texts.push_back(t->text());
  }
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Add friends & chat with them", "Help each other to guess the words",
                                      "Send hearts & unlock cool stuffs", "All your stats & progress saved",
                                      "Invite friends to play along"}));
  const auto labels = shown(*board->friendRankGroup().get());
  EXPECT_TRUE(has(labels, "loginperkstxt"));
  EXPECT_TRUE(has(labels, "loginsignup"));
  EXPECT_EQ(sent(routes::kGetUsernames), 0U);
  EXPECT_EQ(sent(routes::kGetProgressBundle), 0U);

  auto* signUp = find(*group(), "loginsignup");
  ASSERT_NE(signUp, nullptr);
  tap(*signUp);
  EXPECT_EQ(logins, 1);
}

TEST_F(ScreenTest, ClearStopsSpinnersRemovesListsAndASecondClearChangesNothing) {
  board->setBackground(group());
  board->createTitleAndSeparator(group());
  board->createTopRankArea(group(), {{"player-1", 1200, 1}}, 1, 1);
  board->createFriendsRankArea(group(), true, FriendsRanks{{{"player-1", 1200, 1}}, {}}, {}, {});
  // Both lists must exist first, or finding them gone after the clear would prove nothing.
  ASSERT_NE(listView(true), nullptr);
  ASSERT_NE(listView(false), nullptr);

  const std::size_t before = group()->count();
  board->clear();
  EXPECT_TRUE(board->cleared());
  EXPECT_EQ(listView(true), nullptr);
  EXPECT_EQ(listView(false), nullptr);
  // The two spinners and the global list go; the background, the title and the headings stay.
  const std::size_t afterClear = group()->count();
  EXPECT_EQ(afterClear, before - 3);
  EXPECT_NE(find(*group(), "leaderboard"), nullptr);
  EXPECT_NE(find(*group(), "toprank"), nullptr);

  board->clear();
  EXPECT_EQ(group()->count(), afterClear);
}

}  // namespace
}  // namespace varnolo::game::testing
