/*
 * Plays the round scene from joining to the next round by acting as the server: a test answers the
 * scene's requests, pushes messages on the chat route and advances the clock. RoundFixture
 * supplies the whole game over a fake client and a fake network, so what the scene sent can be
 * read back and what it shows is found by walking the stage's labels and texts. The order of
 * messages matters: the drawing is answered before the join replies, and a round end opens the
 * leaderboard only when the last progress push left about a second. Many tests compare scene
 * pointers to tell whether the scene was rebuilt or kept.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/text.hpp"
#include "game/foundation/popup.hpp"
#include "game/round/hint_bar.hpp"
#include "game/round/in_game_screen.hpp"
#include "game/round/keyboard.hpp"
#include "game/round/round_fixture.hpp"

namespace varnolo::game::testing {
namespace {

using nlohmann::json;

// Counts messages sent as notifications, which the fake keeps in a list of their own; requests
// that expect a reply are read with sentOn() instead.
std::size_t notified(const FakeClient& client, std::string_view route) {
  std::size_t n = 0;
  for (const auto& sent : client.notifications) n += sent.route == route ? 1 : 0;
  return n;
}

// Searches depth first and returns the first match, or null when there is none; the label of
// `group` itself is not looked at. The pointer owns nothing, so it must not be used after a push
// or an advance that may remove the object.
engine::DisplayObject* labelled(const engine::Group& group, std::string_view label) {
  for (const auto& child : group.children()) {
    if (child->label() == label) return child.get();
    if (const auto* inner = dynamic_cast<const engine::Group*>(child.get())) {
      if (auto* found = labelled(*inner, label)) return found;
    }
  }
  return nullptr;
}

// Despite its key, "sec" carries milliseconds: 30000 makes the scene report 30 seconds left. The
// total of 600 matches the archive that joinGuessing() serves.
json progress(int first, int last, double secMs) {
  return {{"sda", true},       {"sa", {first, last}},   {"as", 600},
          {"allUserCount", 5}, {"guessedUserCount", 2}, {"sec", secMs}};
}

// The texts under `group` that begin with `prefix`.
std::vector<std::string> textsStarting(const engine::Group& group, std::string_view prefix) {
  std::vector<std::string> out;
  for (const auto& child : group.children()) {
    if (const auto* text = dynamic_cast<const engine::Text*>(child.get())) {
      if (text->text().starts_with(prefix)) out.push_back(text->text());
    }
    if (const auto* inner = dynamic_cast<const engine::Group*>(child.get())) {
      // Nested texts are added in child order and duplicates are kept, so a text drawn twice comes
      // back twice. The countdown test depends on that.
      const auto below = textsStarting(*inner, prefix);
      out.insert(out.end(), below.begin(), below.end());
    }
  }
  return out;
}

// A press and release at the centre of `object`, through the real hit testing.
void tap(RoundFixture& f, const engine::DisplayObject& object) {
  const Rect box = object.contentBounds();
  const Vec2 centre{box.x + box.width / 2, box.y + box.height / 2};
  f.game.engine().touches().touch(engine::TouchEvent::Phase::Began, centre);
  f.game.engine().touches().touch(engine::TouchEvent::Phase::Ended, centre);
}

// The analytics events logged since the last call.
class EventLog {
 public:
  // Keeps a pointer to the fixture, so it must not outlive it. Counting starts at the first event
  // ever logged, whenever the log is made.
  explicit EventLog(const RoundFixture& f) : f_(&f) {}
  std::vector<std::string> since() {
    const auto& all = f_->game.firebase_.events();
    std::vector<std::string> out;
    for (; seen_ < all.size(); ++seen_) out.push_back(all[seen_].name);
    return out;
  }

 private:
  const RoundFixture* f_;
  // Index of the first event not yet handed out. Since reading also consumes, an event that no
  // test line expected turns up in the next comparison and fails it there.
  std::size_t seen_ = 0;
};

// Plays a joined round to its end and answers the global ranking's look-ups, so that the leaderboard has
// loaded.
void endRoundAndLoadRanking(RoundFixture& f) {
  // Brings the time left down to one second first; with more left, the "clear" push would not open
  // the leaderboard.
  f.push(progress(1, 10, 1000));
  f.push({{"clear", "clear"}, {"rightAnswer", "sun"}});
  f.push({{"leaderBoard", true}, {"list", {{"p2", 3000, 1}}}, {"rank", 999}, {"max", 1}});
  for (const auto route : {routes::kGetUsernames, routes::kGetProgressBundle, routes::kGetUserFrames,
                           routes::kGetUserAvatar, routes::kGetUserProfilePic}) {
    // Empty lists will do: the look-ups only have to come back for the ranking to count as loaded.
    f.client().answer(route, json::array());
  }
}

TEST(RoundScene, JoinsARunningRoundAndCatchesItsDrawingUp) {
  RoundFixture f;
  f.enter();
  ASSERT_EQ(f.client().sentOn(routes::kTakeDrawingData).size(), 1u);
  EXPECT_EQ(f.client().sentOn(routes::kTakeDrawingData)[0]["username"], "p1");
  f.joinGuessing(250);
  EXPECT_EQ(notified(f.client(), routes::kAddUserToChannel), 1u);
  EXPECT_EQ(f.replayer().total(), 600);
  // The replay takes up the counter of the join reply, so it stands at 250 of the archive's 600
  // dots and neither starts over nor jumps to the end.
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
  // keyBoardTransFlag runs opposite to what one may expect: it is false while the keyboard is up
  // and true once it is down.
  screen->keyboard().keyBoardTransition(true);
  f.advance(1000);
  ASSERT_FALSE(f.scene()->ui().keyBoardTransFlag);
  // This point must lie on the background picture. Hiding it may only stop its drawing, because a
  // picture that also stopped taking touches would leave the keyboard up.
  f.game.engine().touches().touch(engine::TouchEvent::Phase::Began, {900, 420});
  f.game.engine().touches().touch(engine::TouchEvent::Phase::Ended, {900, 420});
  f.advance(1000);
  EXPECT_TRUE(f.scene()->ui().keyBoardTransFlag);

  f.replayer().shrink();
  f.advance(100);
  EXPECT_FALSE(f.replayer().coversView());
  EXPECT_TRUE(picture->visible());
  f.replayer().expand();
  // A whole second, where shrinking got 100 ms: the layers may be hidden only once the canvas
  // covers the view again.
  f.advance(1000);
  EXPECT_FALSE(picture->visible());
}

TEST(RoundScene, AsksForTheDrawingAgainUntilTheServerHasOne) {
  RoundFixture f;
  f.enter();
  for (int i = 0; i < 3; ++i) {
    // An empty reply means there is no drawing yet, and the next ask follows about 3 s after it:
    // none at 2900 ms, one by 3100. Three rounds of this make four asks with the first.
    f.client().answer(routes::kTakeDrawingData, json::object());
    f.advance(2900);
    EXPECT_EQ(f.client().sentOn(routes::kTakeDrawingData).size(), static_cast<std::size_t>(i + 1));
    f.advance(200);
  }
  EXPECT_EQ(f.client().sentOn(routes::kTakeDrawingData).size(), 4u);
  // The link "leader" stands in place of an archive address: nothing is downloaded and the scene
  // goes on to the join request at once.
  f.client().answer(routes::kTakeDrawingData, {{"link", "leader"}, {"uid", "p1"}});
  EXPECT_EQ(f.client().sentOn(routes::kOtherUser).size(), 1u);
}

TEST(RoundScene, AFailedDrawingStillJoinsThreeSecondsLater) {
  RoundFixture f;
  f.enter();
  f.client().answer(routes::kTakeDrawingData, {{"link", "http://files.test/d.zip"}, {"uid", "p1"}});
  // The download itself succeeds with status 200, so it is the unpacking that fails. The join must
  // still follow, or the player would be stuck outside the round.
  f.network.answer("d.zip", 200, "not a zip at all");
  EXPECT_TRUE(f.client().sentOn(routes::kOtherUser).empty());
  f.advance(3100);
  EXPECT_EQ(f.client().sentOn(routes::kOtherUser).size(), 1u);
}

TEST(RoundScene, FollowsARoundFromItsStartToTheNextReplay) {
  RoundFixture f;
  f.enter();
  // No archive is fetched in this test until the countdown, so the replayer's total of 600 further
  // down can come only from the progress pushes.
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
  // One second left locks the input even before the round's end is pushed.
  EXPECT_TRUE(f.scene()->ui().disableFlag);

  f.push({{"clear", "clear"}, {"rightAnswer", "sun"}});
  ASSERT_NE(f.scene()->leaderboard(), nullptr);
  EXPECT_TRUE(f.scene()->ui().isLeaderBoard);
  EXPECT_FALSE(screen->hintBar().exists());
  // The player never guessed in this round, so its end reports that to the server, once.
  EXPECT_EQ(f.client().sentOn(routes::kNotGuessedCounter).size(), 1u);

  const json ranking = {{"leaderBoard", true}, {"list", {{"p1", 0, 1}}}, {"rank", 1}, {"max", 1}};
  f.push(ranking);
  f.push({{"leaderBoardAtBegin", true}, {"list", {{"p1", 0, 1}}}, {"rank", 1}, {"max", 1}});
  // Two ranking pushes have come by now, but the friends' ranking is asked for only once.
  EXPECT_EQ(f.client().sentOn(routes::kGetFriendsRank).size(), 1u);

  // The next drawing is fetched from 35 s before the start: 36000 is still too early, 35000 starts
  // the download.
  f.push({{"leaderBoardtimer", true}, {"timer", 36000}, {"link", "http://files.test/next.zip"}});
  EXPECT_FALSE(f.network.pending("next.zip"));
  f.push({{"leaderBoardtimer", true}, {"timer", 35000}, {"link", "http://files.test/next.zip"}});
  EXPECT_TRUE(f.network.pending("next.zip"));
  // A tick that comes while the download is running must not start another. One answer therefore
  // leaves nothing pending below.
  f.push({{"leaderBoardtimer", true}, {"timer", 34000}, {"link", "http://files.test/next.zip"}});
  f.network.answer("next.zip", 200, RoundFixture::drawingZip(700));
  EXPECT_EQ(f.replayer().total(), 700);
  EXPECT_FALSE(f.network.pending("next.zip"));
  // At seven seconds left atTheEndUser() becomes true; the countdown test shows that it is still
  // false at twenty.
  f.push({{"leaderBoardtimer", true}, {"timer", 7000}, {"link", "http://files.test/next.zip"}});
  EXPECT_TRUE(f.scene()->atTheEndUser());

  // The start of the next round takes the leaderboard down and brings back the loading picture
  // until the new drawing comes.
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
    // Ends the repeated request as failed, so the next pass starts with nothing in flight.
    f.network.answer("next.zip", 0, {}, true);
  }
  // The loaded event belongs to a usable archive only; neither the failed downloads nor their
  // repeats may log it.
  for (const auto& event : f.game.firebase_.events()) EXPECT_NE(event.name, "action_Drawing_Loaded");
}

// The round timer's text: the text in the group whose own child is the timer's base.
const engine::Text* timerText(const engine::Group& group) {
  const engine::Text* text = nullptr;
  bool base = false;
  for (const auto& child : group.children()) {
    // The base may come before or after the text among the children, so both are gathered first
    // and judged after the loop. A group with the base but no text ends the search there with
    // null.
    base = base || child->label() == "timerbase";
    if (const auto* t = dynamic_cast<const engine::Text*>(child.get()); t != nullptr && text == nullptr)
      text = t;
  }
  if (base) return text;
  for (const auto& child : group.children()) {
    if (const auto* inner = dynamic_cast<const engine::Group*>(child.get())) {
      if (const auto* found = timerText(*inner)) return found;
    }
  }
  return nullptr;
}

// From ten seconds left each new second pulses the timer and ticks, and the last one rings as well; a second
// pushed again does neither. The counter beside it shows who guessed, never more than are playing.
TEST(RoundScene, TheLastSecondsPulseAndTickAndTheCounterShowsWhoGuessed) {
  RoundFixture f;
  f.enter();
  f.joinGuessing();
  const auto& stage = f.game.engine().stage();
  const auto& drawing = *f.scene()->screen()->drawingGrp().lock();
  const auto& heard = f.game.audio_;
  const auto count = [&heard](const std::string& file) { return heard.times(file); };
  struct Step {
    double secMs;
    int guessed;
    int all;
    const char* timer;  // what the timer shows
    bool pulses;
    long ticks;    // the timer sound, so far
    long timeUps;  // the time-up sound, so far
    const char* counted;
    const char* rest;
  };
  // A long round's three digits are drawn smaller, to stay inside the dial; two are drawn at their size.
  f.push({{"sda", true}, {"sa", {1, 2}}, {"as", 600}, {"sec", 571000}});
  const auto* longRound = timerText(stage);
  ASSERT_NE(longRound, nullptr);
  EXPECT_EQ(longRound->text(), "571");
  EXPECT_LT(longRound->xScale(), 1) << longRound->width();
  EXPECT_LE(longRound->width() * longRound->xScale(), InGameScreen::kTimerDigitsWidth);
  // Ticks and time-ups are running totals, not counts per step: the repeated 10 leaves ticks at 1,
  // and the 4 raises them to 2. In the second step 9 guessed of 7 playing is cut to 7.
  const Step steps[] = {
      {11000, 2, 5, "11", false, 0, 0, "2", "/5 players guessed"},
      {10000, 9, 7, "10", true, 1, 0, "7", "/7 players guessed"},
      {10000, 3, 7, "10", false, 1, 0, "3", "/7 players guessed"},  // the same second again
      {4000, 1, 8, "4", true, 2, 0, "1", "/8 players guessed"},
      {0, 6, 6, "0", true, 3, 1, "6", "/6 players guessed"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.secMs);
    f.push({{"sda", true},
            {"sa", {1, 2}},
            {"as", 600},
            {"allUserCount", step.all},
            {"guessedUserCount", step.guessed},
            {"sec", step.secMs}});
    const auto* timer = timerText(stage);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->text(), step.timer);
    EXPECT_TRUE(timer->visible());
    f.advance(100);
    // A pulse has the digits near half size after 100 ms and back at full size by 400. A step
    // without a pulse stays at 1 throughout, so the check at 100 ms tells the two apart.
    EXPECT_NEAR(timer->xScale(), step.pulses ? 0.5f : 1.0f, 0.05f);
    f.advance(300);
    EXPECT_NEAR(timer->xScale(), 1.0f, 0.01f);
    EXPECT_EQ(count("timer.mp3"), step.ticks);
    EXPECT_EQ(count("timeup.mp3"), step.timeUps);
    // The counter's two texts lie in the drawing group itself, the count first.
    std::vector<const engine::Text*> counter;
    for (const auto& child : drawing.children()) {
      // Hidden texts in the group are passed over, so the count of two covers what the player
      // sees.
      if (const auto* text = dynamic_cast<const engine::Text*>(child.get());
          text != nullptr && text->visible()) {
        counter.push_back(text);
      }
    }
    ASSERT_EQ(counter.size(), 2u);
    EXPECT_EQ(counter[0]->text(), step.counted);
    EXPECT_EQ(counter[1]->text(), step.rest);
  }
}

TEST(RoundScene, ARoundEndWithTimeLeftOnlyRaisesTheCounters) {
  RoundFixture f;
  f.enter();
  f.joinGuessing();
  f.push({{"drawingFileData", true}, {"answerFile", "SUN"}});
  // Five seconds are left when "clear" arrives, too many for a real end: no leaderboard opens, but
  // the round still counts towards the rating prompt, both in the preferences and in the player
  // state.
  f.push(progress(1, 10, 5000));
  f.push({{"clear", "clear"}, {"rightAnswer", "sun"}});
  EXPECT_EQ(f.scene()->leaderboard(), nullptr);
  EXPECT_EQ(f.game.game().preferences().value("rateGamesPlayed"), json(1));
  EXPECT_EQ(f.state().rateGamesPlayed(), 1);
}

TEST(RoundScene, ARoundStartShowsTheHeartsOfNowOnAHintBarItKeeps) {
  RoundFixture f;
  f.state().setHearts(50);
  f.enter();
  f.joinGuessing();
  ASSERT_TRUE(f.scene()->screen()->hintBar().exists());
  // Changed after the join has built the hint bar, so the bar holds 50 until the round start
  // refreshes it.
  f.state().setHearts(77);
  f.push({{"drawingFileData", true}, {"answerFile", "SUN"}});
  const auto hints = f.scene()->screen()->hintBar().hintGroup().lock();
  ASSERT_TRUE(hints);
  EXPECT_EQ(textsStarting(*hints, "77"), std::vector<std::string>{"77"});
  // A bar that only added the new number beside the old would pass the check for 77 but fail here.
  EXPECT_TRUE(textsStarting(*hints, "50").empty());
}

TEST(RoundScene, ARightGuessPaysAndTellsWhetherAHintWasBought) {
  for (const bool boughtHint : {false, true}) {
    RoundFixture f;
    f.state().setHearts(50);
    f.enter();
    f.joinGuessing();
    f.push(progress(1, 10, 20000));
    if (boughtHint) {
      // The reply sets the balance to 40, so the price of the hint shows as a drop from 50.
      f.scene()->screen()->hintBar().buyHint();
      f.client().answer(routes::kHint, {{"success", true}, {"hearts", 40}});
    }
    // Guess messages reach everyone in the round; one with another player's name must not mark
    // this player as having guessed.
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
    // The pushed "hearts" is a gain, not a new balance: 50 + 20 gives 70 without a hint, and 40 +
    // 20 gives 60 with one.
    EXPECT_EQ(f.state().hearts(), boughtHint ? 60 : 70);
    // A "Wrong guessed" message for the same player takes the guessed state back.
    f.push({{"userAnswerData", true}, {"username", "p1"}, {"guessedAnswer", "Wrong guessed"}});
    EXPECT_FALSE(f.scene()->roundGuessed());
  }
}

TEST(RoundScene, ALostConnectionRebuildsTheSceneAndReconnects) {
  RoundFixture f;
  f.enter();
  f.joinGuessing();
  // Used for comparison only; once the connection drops, the scene it points to is replaced and
  // must not be read.
  const auto* before = f.scene();
  f.client().drop();
  f.advance(100);
  ASSERT_NE(f.scene(), nullptr);
  EXPECT_NE(f.scene(), before);
  EXPECT_GT(f.clients.size(), 1u);  // the lost client was cleaned up and made afresh
  EXPECT_TRUE(f.scene()->screen()->loadingDrawingShown());
}

TEST(RoundScene, OnlyASuspendOfFortySecondsReconnects) {
  // The limit is inclusive: 39 s keep the scene and its client, 40 s replace both.
  for (const double seconds : {39.0, 40.0}) {
    RoundFixture f;
    f.enter();
    f.joinGuessing();
    const auto* before = f.scene();
    // The friends' channel is left at the moment of suspending, before it is known how long the
    // suspend will last.
    f.game.engine().handle(platform::AppEvent::Suspend);
    EXPECT_EQ(notified(f.client(), routes::kRemoveFromFriendChannel), 1u);
    f.advance(seconds * 1000);
    f.game.engine().handle(platform::AppEvent::Resume);
    f.advance(600);
    if (seconds < 40) {
      EXPECT_EQ(f.scene(), before);
      // After a short suspend the scene stays and repairs what it missed: it rejoins the friends'
      // channel and asks for the chat once.
      EXPECT_EQ(notified(f.client(), routes::kAddToFriendChannel), 1u);
      EXPECT_EQ(f.client().sentOn(routes::kGetChat).size(), 1u);
      EXPECT_TRUE(f.game.game().systemEvents()->hasPause());
    } else {
      EXPECT_NE(f.scene(), before);
      EXPECT_GT(f.clients.size(), 1u);
    }
  }
}

// A request made while the client is not connected is dropped and never answered, and a connection that the
// client brings back by itself rebuilds nothing: the drawing is asked for again until an answer comes, the
// first answer joins once, and a round that then hears nothing for a minute keeps waiting as it is.
TEST(RoundScene, TheDrawingIsAskedAgainUntilAnAnswerComesAndTheRoundThenWaits) {
  RoundFixture f;
  f.client().open = false;  // the client is bringing its connection back
  f.enter();
  EXPECT_TRUE(f.client().sentOn(routes::kTakeDrawingData).empty());
  f.client().open = true;
  // Stops 100 ms short of the wait, and the next 200 ms cross it, so the repeat is pinned to the
  // constant and not merely to some later time.
  f.advance(RoundScene::kDrawingReplyWaitMs - 100);
  EXPECT_TRUE(f.client().sentOn(routes::kTakeDrawingData).empty());
  f.advance(200);
  ASSERT_EQ(f.client().sentOn(routes::kTakeDrawingData).size(), 1u);

  // A slow answer: the ask made again answers first, and the late one changes nothing.
  f.advance(RoundScene::kDrawingReplyWaitMs);
  ASSERT_EQ(f.client().sentOn(routes::kTakeDrawingData).size(), 2u);
  f.joinGuessing();
  f.client().answer(routes::kTakeDrawingData, {{"link", "leader"}, {"uid", RoundFixture::kId}});
  EXPECT_EQ(notified(f.client(), routes::kAddUserToChannel), 1u);
  EXPECT_EQ(f.client().sentOn(routes::kOtherUser).size(), 1u);

  const auto* before = f.scene();
  f.advance(60000);
  EXPECT_EQ(f.scene(), before);
  EXPECT_EQ(f.clients.size(), 1u);
  // The waiting ends with the first answer, so a silent minute brings no third ask.
  EXPECT_EQ(f.client().sentOn(routes::kTakeDrawingData).size(), 2u);
  EXPECT_EQ(notified(f.client(), routes::kRemoveFromChannel), 0u);
}

// The join of the round's channel is a notification that may never reach the server: until the channel is
// heard from, it is notified again, and never after.
TEST(RoundScene, TheChannelIsJoinedAgainUntilItIsHeardFrom) {
  RoundFixture f;
  f.enter();
  f.joinGuessing();
  ASSERT_EQ(notified(f.client(), routes::kAddUserToChannel), 1u);
  // The checks fall at 100 ms before the first wait ends, 100 ms after it, and one whole wait
  // later, which gives 1, 2 and 3 notifications.
  f.advance(RoundScene::kChannelWaitMs - 100);
  EXPECT_EQ(notified(f.client(), routes::kAddUserToChannel), 1u);
  f.advance(200);
  EXPECT_EQ(notified(f.client(), routes::kAddUserToChannel), 2u);
  f.advance(RoundScene::kChannelWaitMs);
  EXPECT_EQ(notified(f.client(), routes::kAddUserToChannel), 3u);

  // A push on the channel shows that the join arrived. The three further waits would otherwise
  // have raised the count to 6.
  f.push(progress(1, 10, 30000));
  f.advance(3 * RoundScene::kChannelWaitMs);
  EXPECT_EQ(notified(f.client(), routes::kAddUserToChannel), 3u);
  EXPECT_EQ(f.client().sentOn(routes::kOtherUser).size(), 1u) << "the round is not joined again";
}

TEST(RoundScene, LogsTheRoundsEventsWhereTheyHappen) {
  RoundFixture f;  // a guest
  // Made before the scene is entered, so that the event of entering is the first one it returns.
  EventLog log(f);
  f.enter();
  EXPECT_EQ(log.since(), std::vector<std::string>{"action_inGameScene"});
  f.joinGuessing();
  f.push(progress(1, 10, 20000));
  f.push({{"userAnswerData", true}, {"username", "p1"}, {"guessedAnswer", "guessed"}, {"hearts", 5}});
  EXPECT_EQ(log.since(), std::vector<std::string>{"action_guessed"});

  // A round end with time left logs both events and changes nothing else.
  f.push({{"clear", "clear"}, {"rightAnswer", "ice cream"}});
  EXPECT_EQ(log.since(), (std::vector<std::string>{"action_Drawing_Ended", "action_round_end"}));
  EXPECT_EQ(f.scene()->leaderboard(), nullptr);
  // Only now is the time left down to a second, so the same "clear" push that changed nothing
  // above opens the leaderboard. The two events logged are alike in both cases.
  f.push(progress(11, 20, 1000));
  f.push({{"clear", "clear"}, {"rightAnswer", "ice cream"}});
  EXPECT_EQ(log.since(), (std::vector<std::string>{"action_Drawing_Ended", "action_round_end"}));
  ASSERT_NE(f.scene()->leaderboard(), nullptr);

  // The guest's sign-up button on the leaderboard.
  f.advance(100);
  auto* signUp = labelled(f.game.engine().stage(), "loginsignup");
  ASSERT_NE(signUp, nullptr);
  tap(f, *signUp);
  EXPECT_EQ(log.since(), std::vector<std::string>{"button_leaderBoard_login"});

  f.push({{"leaderBoardtimer", true}, {"timer", 35000}, {"link", "http://files.test/next.zip"}});
  // Starting the download logs nothing; the event comes when the archive has been loaded.
  EXPECT_TRUE(log.since().empty());
  f.network.answer("next.zip", 200, RoundFixture::drawingZip(700));
  EXPECT_EQ(log.since(), std::vector<std::string>{"action_Drawing_Loaded"});

  f.push({{"timerIncrementData", false}});
  f.push({{"drawingFileData", true}, {"answerFile", "SUN"}});
  EXPECT_EQ(log.since(), std::vector<std::string>{"action_round_start"});
}

// Joined while guessing, to the round's end and its leaderboard, once the not-guessed banner that covers it
// for 5 s has gone.
void toLeaderboard(RoundFixture& f) {
  f.enter();
  f.joinGuessing();
  f.push(progress(1, 10, 1000));
  f.push({{"clear", "clear"}, {"rightAnswer", "sun"}});
  f.advance(5100);
}

// Covers the dialog opened from the leaderboard while the leaderboard is still up. The stage
// itself is searched after the rebuild, so a dialog left beside the new scene would be found as
// well.
TEST(RoundScene, AGuestsSignInDialogGoesWithTheRound) {
  RoundFixture f;
  toLeaderboard(f);
  auto& stage = f.game.engine().stage();
  auto* signUp = labelled(stage, "loginsignup");
  ASSERT_NE(signUp, nullptr);
  tap(f, *signUp);
  ASSERT_NE(labelled(stage, "loginfbup"), nullptr);
  const auto* before = f.scene();
  f.client().drop();
  f.advance(100);
  ASSERT_NE(f.scene(), before);
  EXPECT_EQ(labelled(stage, "loginfbup"), nullptr);
}

// A dialog opened over the round is the scene's, not the leaderboard's: the shop stays open when the next
// drawing starts, and whichever way the scene then ends (a lost connection, a long suspend, its removal by
// another part) the open dialog goes with it.
TEST(RoundScene, ADialogOverTheRoundLivesUntilTheSceneEnds) {
  enum class End { LostConnection, LongSuspend, Removed };
  struct Case {
    std::string_view opener;  // the leaderboard's label that opens the dialog
    std::string_view shown;   // a label of the open dialog
    End end;
  };
  const Case cases[] = {
      {"hearts", "frametxt", End::LostConnection},    {"hearts", "frametxt", End::LongSuspend},
      {"hearts", "frametxt", End::Removed},           {"loginsignup", "loginfbup", End::LostConnection},
      {"loginsignup", "loginfbup", End::LongSuspend}, {"loginsignup", "loginfbup", End::Removed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.opener) + " " + std::to_string(static_cast<int>(c.end)));
    RoundFixture f;
    toLeaderboard(f);
    auto& stage = f.game.engine().stage();
    auto board = f.scene()->ui().leaderBoardGroup.lock();
    ASSERT_TRUE(board);
    // Searched for in the leaderboard alone, so the same label elsewhere on the stage can't be
    // tapped by mistake.
    auto* opener = labelled(*board, c.opener);
    ASSERT_NE(opener, nullptr);
    tap(f, *opener);
    ASSERT_NE(labelled(stage, c.shown), nullptr);

    f.push({{"timerIncrementData", false}});
    f.advance(100);
    EXPECT_EQ(f.scene()->leaderboard(), nullptr) << "the next drawing has started";
    EXPECT_NE(labelled(stage, c.shown), nullptr);

    // Taken after the next drawing has started, which shows that the pointer compared below is
    // that of the scene now owning the dialog.
    const auto* before = f.scene();
    switch (c.end) {
      case End::LostConnection:
        f.client().drop();
        f.advance(100);
        EXPECT_NE(f.scene(), before);
        break;
      case End::LongSuspend:
        f.game.engine().handle(platform::AppEvent::Suspend);
        // Exactly the limit, which is already long enough to rebuild the scene.
        f.advance(RoundScene::kLongSuspendSeconds * 1000);
        f.game.engine().handle(platform::AppEvent::Resume);
        f.advance(100);
        EXPECT_NE(f.scene(), before);
        break;
      case End::Removed:
        // Unlike the other two endings nothing takes the scene's place, so the look-up gives null
        // and the dialog has to go by the scene's own teardown.
        f.game.engine().scenes().removeScene(std::string(scene_names::kRound));
        f.advance(100);
        EXPECT_EQ(f.scene(), nullptr);
        break;
    }
    EXPECT_EQ(labelled(stage, c.shown), nullptr);
  }
}

TEST(RoundScene, CountdownTicksShowTheTimeLockTheLastSecondAndCheckForMaintenanceAtTwenty) {
  for (const bool maintenance : {false, true}) {
    RoundFixture f;
    f.enter();
    f.joinGuessing();
    f.push(progress(1, 10, 1000));
    f.push({{"clear", "clear"}, {"rightAnswer", "sun"}});
    auto& stage = f.game.engine().stage();

    // The link "leader" keeps the next drawing's download out of this test, so the key file is the
    // request to look for.
    f.push({{"leaderBoardtimer", true}, {"timer", 20000}, {"link", "leader"}});
    EXPECT_FALSE(f.scene()->ui().disableFlag);
    EXPECT_FALSE(f.scene()->atTheEndUser());
    // The countdown is drawn as two texts with the same words, and both have to follow each tick.
    EXPECT_EQ(textsStarting(stage, "NEXT GAME"),
              (std::vector<std::string>{"NEXT GAME STARTS IN : 20", "NEXT GAME STARTS IN : 20"}));
    ASSERT_TRUE(f.network.pending("vrnkeyfile/key.txt"));
    // The loading scene's own request, made before the round began, may still be waiting too.
    while (f.network.pending("vrnkeyfile/key.txt")) {
      f.network.answer("vrnkeyfile/key.txt", 200, maintenance ? R"({"test": true})" : R"({"test": false})");
    }
    const auto* scene = f.scene();
    // Gives the reply time to take effect. With maintenance on, the popup must be up and the scene
    // still the same one; without it, neither changes.
    f.advance(2100);
    // The maintenance message stays: its teardown of the connection does not rebuild the round over it.
    EXPECT_EQ(f.game.game().popup()->isShowing(), maintenance);
    EXPECT_EQ(f.scene(), scene);
    // The remaining ticks belong to a normal countdown, which the maintenance message ends.
    if (maintenance) continue;

    f.push({{"leaderBoardtimer", true}, {"timer", 7000}, {"link", "leader"}});
    EXPECT_TRUE(f.scene()->atTheEndUser());
    EXPECT_EQ(textsStarting(stage, "NEXT GAME"),
              (std::vector<std::string>{"NEXT GAME STARTS IN : 7", "NEXT GAME STARTS IN : 7"}));
    f.push({{"leaderBoardtimer", true}, {"timer", 1000}, {"link", "leader"}});
    EXPECT_TRUE(f.scene()->ui().disableFlag);
  }
}

// The server's numbers reach the timers as they come: any of them shows as a number.
TEST(RoundScene, TimersShowTimesOfAnySize) {
  RoundFixture f;
  f.enter();
  f.joinGuessing();
  auto& stage = f.game.engine().stage();
  // 1e308 ms are 1e305 s, far beyond any integer type. The time must stay a floating-point number
  // up to the text, because converting such a value to an integer is undefined behaviour.
  f.push(progress(1, 10, 1e308));
  EXPECT_EQ(textsStarting(stage, "1e+305").size(), 1u);
  f.push(progress(1, 10, 1000));
  f.push({{"clear", "clear"}, {"rightAnswer", "sun"}});
  // Whole seconds are written without a fraction, as 20, while 1500 ms keep theirs as 1.5. A
  // negative time is shown as it comes and is not raised to zero.
  for (const auto& [ms, shown] : std::vector<std::pair<double, std::string>>{
           {20000, "20"}, {1e308, "1e+305"}, {-1e308, "-1e+305"}, {1500, "1.5"}}) {
    f.push({{"leaderBoardtimer", true}, {"timer", ms}, {"link", "leader"}});
    const auto texts = textsStarting(stage, "NEXT GAME");
    ASSERT_FALSE(texts.empty()) << ms;
    EXPECT_EQ(texts.front(), "NEXT GAME STARTS IN : " + shown);
  }
}

TEST(RoundScene, TheRateUsPromptFollowsTheGamesPlayedAndTheRoundsOfTheRun) {
  struct Case {
    const char* name;
    json profileReply;          // the getProfileData reply of the check
    std::int64_t storedGames;   // the store's games played
    std::int64_t roundsBefore;  // round ends counted before this one
    bool rated;                 // the player has rated or chosen never
    bool shows;
  };
  // With nothing from the status file the threshold is 5 and the interval 3.
  const std::vector<Case> cases = {
      {"third round end, seven games", {{"games_played", 7}}, 0, 2, false, true},
      {"second round end", {{"games_played", 7}}, 0, 1, false, false},
      {"sixth round end, the store's games", json::object(), 7, 5, false, true},
      {"below the threshold", {{"games_played", 4}}, 9, 2, false, false},
      {"already rated", {{"games_played", 7}}, 0, 2, true, false},
  };
  for (const auto& c : cases) {
    RoundFixture f;
    f.state().setGamesPlayed(c.storedGames);
    f.state().setRateGamesPlayed(c.roundsBefore);
    // Saved before the scene is entered, as a choice made in an earlier run would be.
    if (c.rated) f.game.game().preferences().save("rateUs", true);
    f.enter();
    f.joinGuessing();
    endRoundAndLoadRanking(f);
    // The profile is asked for only after the ranking has loaded, which is why the helper has to
    // answer all the look-ups first.
    ASSERT_EQ(f.client().sentOn(routes::kGetProfileData).size(), 1u) << c.name;
    f.client().answer(routes::kGetProfileData, c.profileReply);
    EXPECT_EQ(f.game.game().popup()->isShowing(), c.shows) << c.name;
  }
}

TEST(RoundScene, SocialPushesChangeTheStoredFriendLists) {
  using Ids = std::vector<std::string>;
  struct Case {
    const char* name;
    json push;
    Ids friends;
    Ids pending;
  };
  // A friend request is applied whatever uid it names, and a missing list there means an empty
  // one. The messages told apart by "name" count only when the uid is the player's own. Of these,
  // accepting and blocking leave a list alone when the push doesn't carry it, while unfriending
  // without a list leaves no friends.
  const std::vector<Case> cases = {
      {"a request for anyone replaces the pending list",
       {{"friendRequest", true}, {"uid", "someone"}, {"pendingFrnds", {"x1", "x2"}}},
       {"f1"},
       {"x1", "x2"}},
      {"a request without a list empties it", {{"friendRequest", true}, {"uid", "p1"}}, {"f1"}, {}},
      {"accepted",
       {{"name", "addAsfriend"},
        {"uid", "p1"},
        {"sndID", "n1"},
        {"pendingFrnds", {{"friends", {"f1", "n1"}}, {"pendingFrnds", Ids{}}}}},
       {"f1", "n1"},
       {}},
      {"accepted without lists keeps both", {{"name", "addAsfriend"}, {"uid", "p1"}}, {"f1"}, {"r1"}},
      {"blocked",
       {{"name", "blockFriend"}, {"uid", "p1"}, {"pendingFrnds", {{"friends", {"f2"}}}}},
       {"f2"},
       {"r1"}},
      {"unfriended without a list", {{"name", "unfriend"}, {"uid", "p1"}, {"sndID", "f1"}}, {}, {"r1"}},
      {"unfriended someone else",
       {{"name", "unfriend"}, {"uid", "p2"}, {"pendingFrnds", Ids{}}},
       {"f1"},
       {"r1"}},
  };
  for (const auto& c : cases) {
    RoundFixture f;
    f.state().setUserName(std::string("Ann"));
    // Both lists start with one entry, so a list that was kept can be told from one that was
    // emptied.
    f.state().setFriends(Ids{"f1"});
    f.state().setPendingFriends(Ids{"r1"});
    f.enter();
    // Sent without any reply to the drawing request, so these pushes have to work before the round
    // has been joined.
    f.push(c.push);
    f.advance(100);
    EXPECT_EQ(f.state().friends(), c.friends) << c.name;
    EXPECT_EQ(f.state().pendingFriends(), c.pending) << c.name;
  }
}

}  // namespace
}  // namespace varnolo::game::testing
