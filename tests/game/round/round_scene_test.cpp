#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/round/hint_bar.hpp"
#include "game/round/in_game_screen.hpp"
#include "game/round/keyboard.hpp"
#include "game/round/round_fixture.hpp"

namespace varnolo::game::testing {
namespace {

using nlohmann::json;

std::size_t notified(const FakeClient& client, std::string_view route) {
  std::size_t n = 0;
  for (const auto& sent : client.notifications) n += sent.route == route ? 1 : 0;
  return n;
}

engine::DisplayObject* labelled(const engine::Group& group, std::string_view label) {
  for (const auto& child : group.children()) {
    if (child->label() == label) return child.get();
    if (const auto* inner = dynamic_cast<const engine::Group*>(child.get())) {
      if (auto* found = labelled(*inner, label)) return found;
    }
  }
  return nullptr;
}

json progress(int first, int last, double secMs) {
  return {{"sda", true},       {"sa", {first, last}},   {"as", 600},
          {"allUserCount", 5}, {"guessedUserCount", 2}, {"sec", secMs}};
}

TEST(RoundScene, JoinsARunningRoundAndCatchesItsDrawingUp) {
  RoundFixture f;
  f.enter();
  ASSERT_EQ(f.client().sentOn(routes::kTakeDrawingData).size(), 1u);
  EXPECT_EQ(f.client().sentOn(routes::kTakeDrawingData)[0]["username"], "p1");
  f.joinGuessing(250);
  EXPECT_EQ(notified(f.client(), routes::kAddUserToChannel), 1u);
  EXPECT_EQ(f.replayer().total(), 600);
  EXPECT_EQ(f.replayer().playbackPosition(), 250);
  ASSERT_NE(f.scene()->screen(), nullptr);
  EXPECT_TRUE(f.scene()->screen()->hintBar().exists());
  EXPECT_FALSE(f.scene()->screen()->loadingDrawingShown());
}

TEST(RoundScene, TheLayersUnderTheCanvasAreDrawnOnlyWhileItDoesNotCoverThem) {
  RoundFixture f;
  f.enter();
  f.joinGuessing(250);
  f.advance(100);
  auto& stage = f.game.engine().stage();
  auto* picture = labelled(stage, "drawingspace");
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(f.replayer().coversView());
  EXPECT_FALSE(picture->visible());

  // The hidden background still takes the tap that lowers the raised keyboard.
  auto* screen = f.scene()->screen();
  screen->keyboard().keyBoardTransition(true);
  f.advance(1000);
  ASSERT_FALSE(f.scene()->ui().keyBoardTransFlag);
  f.game.engine().touches().touch(engine::TouchEvent::Phase::Began, {900, 420});
  f.game.engine().touches().touch(engine::TouchEvent::Phase::Ended, {900, 420});
  f.advance(1000);
  EXPECT_TRUE(f.scene()->ui().keyBoardTransFlag);

  f.replayer().shrink();
  f.advance(100);
  EXPECT_FALSE(f.replayer().coversView());
  EXPECT_TRUE(picture->visible());
  f.replayer().expand();
  f.advance(1000);
  EXPECT_FALSE(picture->visible());
}

TEST(RoundScene, AsksForTheDrawingAgainUntilTheServerHasOne) {
  RoundFixture f;
  f.enter();
  for (int i = 0; i < 3; ++i) {
    f.client().answer(routes::kTakeDrawingData, json::object());
    f.advance(2900);
    EXPECT_EQ(f.client().sentOn(routes::kTakeDrawingData).size(), static_cast<std::size_t>(i + 1));
    f.advance(200);
  }
  EXPECT_EQ(f.client().sentOn(routes::kTakeDrawingData).size(), 4u);
  f.client().answer(routes::kTakeDrawingData, {{"link", "leader"}, {"uid", "p1"}});
  EXPECT_EQ(f.client().sentOn(routes::kOtherUser).size(), 1u);
}

TEST(RoundScene, AFailedDrawingStillJoinsThreeSecondsLater) {
  RoundFixture f;
  f.enter();
  f.client().answer(routes::kTakeDrawingData, {{"link", "http://files.test/d.zip"}, {"uid", "p1"}});
  f.network.answer("d.zip", 200, "not a zip at all");
  EXPECT_TRUE(f.client().sentOn(routes::kOtherUser).empty());
  f.advance(3100);
  EXPECT_EQ(f.client().sentOn(routes::kOtherUser).size(), 1u);
}

TEST(RoundScene, FollowsARoundFromItsStartToTheNextReplay) {
  RoundFixture f;
  f.enter();
  f.client().answer(routes::kTakeDrawingData, {{"link", "leader"}, {"uid", "p1"}});
  f.client().answer(routes::kOtherUser, json::object());  // neither over nor taking part: wait for the round
  f.push({{"timerIncrementData", false}});
  f.push({{"drawingFileData", true},
          {"answerFile", "SUN"},
          {"hint", {{"cat", "Sky"}, {"desc", "Hot"}, {"char", 1}}}});
  auto* screen = f.scene()->screen();
  EXPECT_TRUE(screen->hintBar().exists());
  f.push(progress(1, 200, 30000));
  EXPECT_EQ(f.scene()->roundSecondsLeft(), 30);
  EXPECT_EQ(f.replayer().total(), 600);
  f.push(progress(201, 600, 1000));
  EXPECT_TRUE(f.scene()->ui().disableFlag);

  f.push({{"clear", "clear"}, {"rightAnswer", "sun"}});
  ASSERT_NE(f.scene()->leaderboard(), nullptr);
  EXPECT_TRUE(f.scene()->ui().isLeaderBoard);
  EXPECT_FALSE(screen->hintBar().exists());
  EXPECT_EQ(f.client().sentOn(routes::kNotGuessedCounter).size(), 1u);

  const json ranking = {{"leaderBoard", true}, {"list", {{"p1", 0, 1}}}, {"rank", 1}, {"max", 1}};
  f.push(ranking);
  f.push({{"leaderBoardAtBegin", true}, {"list", {{"p1", 0, 1}}}, {"rank", 1}, {"max", 1}});
  EXPECT_EQ(f.client().sentOn(routes::kGetFriendsRank).size(), 1u);

  f.push({{"leaderBoardtimer", true}, {"timer", 36000}, {"link", "http://files.test/next.zip"}});
  EXPECT_FALSE(f.network.pending("next.zip"));
  f.push({{"leaderBoardtimer", true}, {"timer", 35000}, {"link", "http://files.test/next.zip"}});
  EXPECT_TRUE(f.network.pending("next.zip"));
  f.push({{"leaderBoardtimer", true}, {"timer", 34000}, {"link", "http://files.test/next.zip"}});
  f.network.answer("next.zip", 200, RoundFixture::drawingZip(700));
  EXPECT_EQ(f.replayer().total(), 700);
  EXPECT_FALSE(f.network.pending("next.zip"));
  f.push({{"leaderBoardtimer", true}, {"timer", 7000}, {"link", "http://files.test/next.zip"}});
  EXPECT_TRUE(f.scene()->atTheEndUser());

  f.push({{"timerIncrementData", false}});
  EXPECT_EQ(f.scene()->leaderboard(), nullptr);
  EXPECT_FALSE(f.scene()->ui().isLeaderBoard);
  EXPECT_TRUE(screen->loadingDrawingShown());
}

TEST(RoundScene, ASmallNextDrawingIsFetchedAgainAtTheNextTick) {
  RoundFixture f;
  f.enter();
  f.client().answer(routes::kTakeDrawingData, {{"link", "leader"}, {"uid", "p1"}});
  for (const auto& [bytes, again] : std::vector<std::pair<std::string, bool>>{
           {std::string(100, 'x'), true}, {std::string(900, 'x'), true}}) {
    f.push({{"leaderBoardtimer", true}, {"timer", 30000}, {"link", "http://files.test/next.zip"}});
    ASSERT_TRUE(f.network.pending("next.zip"));
    f.network.answer("next.zip", 200, bytes);  // too small, then no archive: both count as failed
    f.push({{"leaderBoardtimer", true}, {"timer", 29000}, {"link", "http://files.test/next.zip"}});
    EXPECT_EQ(f.network.pending("next.zip"), again);
    f.network.answer("next.zip", 0, {}, true);
  }
  for (const auto& event : f.game.firebase_.events()) EXPECT_NE(event.name, "action_Drawing_Loaded");
}

TEST(RoundScene, ARoundEndWithTimeLeftOnlyRaisesTheCounters) {
  RoundFixture f;
  f.enter();
  f.joinGuessing();
  f.push({{"drawingFileData", true}, {"answerFile", "SUN"}});
  f.push(progress(1, 10, 5000));
  f.push({{"clear", "clear"}, {"rightAnswer", "sun"}});
  EXPECT_EQ(f.scene()->leaderboard(), nullptr);
  EXPECT_EQ(f.game.game().preferences().value("rateGamesPlayed"), json(1));
  EXPECT_EQ(f.state().rateGamesPlayed(), 1);
}

TEST(RoundScene, ARightGuessPaysAndTellsWhetherAHintWasBought) {
  for (const bool boughtHint : {false, true}) {
    RoundFixture f;
    f.state().setHearts(50);
    f.enter();
    f.joinGuessing();
    f.push(progress(1, 10, 20000));
    if (boughtHint) {
      f.scene()->screen()->hintBar().buyHint();
      f.client().answer(routes::kHint, {{"success", true}, {"hearts", 40}});
    }
    f.push({{"userAnswerData", true}, {"username", "someone-else"}, {"guessedAnswer", "guessed"}});
    EXPECT_FALSE(f.scene()->roundGuessed());
    f.push({{"userAnswerData", true},
            {"username", "p1"},
            {"guessedAnswer", "guessed"},
            {"usedTime", 12345},
            {"rightAnswer", "ice cream"},
            {"hearts", 20}});
    EXPECT_TRUE(f.scene()->roundGuessed());
    EXPECT_TRUE(f.scene()->ui().guessedFlag);
    EXPECT_EQ(notified(f.client(), routes::kGuessedWithoutHint), boughtHint ? 0u : 1u) << boughtHint;
    EXPECT_EQ(f.state().hearts(), boughtHint ? 60 : 70);
    f.push({{"userAnswerData", true}, {"username", "p1"}, {"guessedAnswer", "Wrong guessed"}});
    EXPECT_FALSE(f.scene()->roundGuessed());
  }
}

TEST(RoundScene, ALostConnectionRebuildsTheSceneAndReconnects) {
  RoundFixture f;
  f.enter();
  f.joinGuessing();
  const auto* before = f.scene();
  f.client().drop();
  f.advance(100);
  ASSERT_NE(f.scene(), nullptr);
  EXPECT_NE(f.scene(), before);
  EXPECT_GT(f.clients.size(), 1u);  // the lost client was cleaned up and made afresh
  EXPECT_TRUE(f.scene()->screen()->loadingDrawingShown());
}

TEST(RoundScene, OnlyASuspendOfFortySecondsReconnects) {
  for (const double seconds : {39.0, 40.0}) {
    RoundFixture f;
    f.enter();
    f.joinGuessing();
    const auto* before = f.scene();
    f.game.engine().handle(platform::AppEvent::Suspend);
    EXPECT_EQ(notified(f.client(), routes::kRemoveFromFriendChannel), 1u);
    f.advance(seconds * 1000);
    f.game.engine().handle(platform::AppEvent::Resume);
    f.advance(600);
    if (seconds < 40) {
      EXPECT_EQ(f.scene(), before);
      EXPECT_EQ(notified(f.client(), routes::kAddToFriendChannel), 1u);
      EXPECT_EQ(f.client().sentOn(routes::kGetChat).size(), 1u);
      EXPECT_TRUE(f.game.game().systemEvents()->hasPause());
    } else {
      EXPECT_NE(f.scene(), before);
      EXPECT_GT(f.clients.size(), 1u);
    }
  }
}

}  // namespace
}  // namespace varnolo::game::testing
