/*
 * Plays rounds against the rules directly, without sockets: the clock moves in steps of 100 ms,
 * the rules tick after each step, and the harness collects what is pushed to each session. A test
 * enters its players, lets one tick start the first round, joins them to the round's channel and
 * then waits for the push that marks the phase it needs. Waiting moves a cursor through a
 * session's pushes, while a look back over them ignores the cursor. The derived fixtures change
 * the round's length, the bots, the challenge goal and the starting time through the constructor.
 */
#include "server/rules/round_hall.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "server/rules/file_store.hpp"
#include "server/rules_harness.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;

// The grain of time in these tests. A change of phase is seen at the first step after it is due,
// so the timing checks allow one step of difference.
constexpr double kStepMs = 100;

using Push = testing::RulesHarness::Push;

// The rules with the round, read back frame by frame.
struct RoundFixture : ::testing::Test, testing::RulesHarness {
  // By default a round takes 10 s and its countdown 6 s, and there are no bots, so user counts and
  // rankings hold just the players a test enters. A goal of 100 words is far more than these
  // rounds can reach.
  explicit RoundFixture(RoundOptions round = {.roundSeconds = 10, .countdownSeconds = 6, .bots = 0},
                        std::int64_t challengeGoal = 100, double wallStartMs = 1.8e12)
      : RulesHarness(options(round, challengeGoal), wallStartMs) {}

  // The game's way into the running round.
  json join(SessionId session, const std::string& uid) {
    // The notify puts the session in the round's channel and has no reply; the request after it is
    // answered with what the current phase holds for a newcomer.
    notify(session, routes::kJoinChannel, {{"username", uid}});
    return request(session, routes::kOtherUser, {{"username", uid}});
  }

  // Goes in whole steps and rounds up: advance(250) moves the clock by 300 ms. Ticking at each
  // step, and not once at the end, lets the rules pass through their phases in order.
  void advance(double ms) {
    for (double done = 0; done < ms; done += kStepMs) {
      clock.advance(kStepMs);
      rules.tick();
      pump();
    }
  }

  // Runs until the session is pushed a message with the flag, and gives that message.
  json until(SessionId session, std::string_view flag, double mostMs = 200'000) {
    // Looks before it moves the clock, so a push that is already there costs no time. With the
    // default limit that is 2,001 looks, from 0 to 200,000 ms.
    for (double waited = 0; waited <= mostMs; waited += kStepMs) {
      auto& mine = pushes[session];
      for (std::size_t i = seen[session]; i < mine.size(); ++i) {
        if (mine[i].body.contains(flag)) {
          // The cursor stops just past the match, so the same flag asked for again finds a later
          // push. Pushes passed over on the way are lost to later calls of until(), but pushed()
          // still finds them.
          seen[session] = i + 1;
          return mine[i].body;
        }
      }
      seen[session] = mine.size();
      advance(kStepMs);
    }
    // Records the failure and returns null, so a test that goes on will mostly fail again at its
    // next look into the message.
    ADD_FAILURE() << "no push with " << flag;
    return json();
  }

  // Searches everything the session has received so far, in order of arrival, and leaves the
  // cursor where it is.
  std::vector<json> pushed(SessionId session, std::string_view flag) {
    std::vector<json> found;
    for (const Push& p : pushes[session]) {
      if (p.body.contains(flag)) found.push_back(p.body);
    }
    return found;
  }

  // The player must exist, as the result of the look-up is used unchecked.
  std::int64_t hearts(const std::string& uid) { return players.find(uid)->hearts; }

  // For each session, the index of the first push that until() has not looked at. A new session
  // starts at 0, and a test can set it to the number of pushes to ignore all that came before.
  std::map<SessionId, std::size_t> seen;
};

// The flag that tells each push's kind.
std::string kindOf(const json& push) {
  // The first flag in this list wins if a push holds several. Keys are compared whole, so a push
  // with leaderBoardtimer is not taken for leaderBoard.
  for (const char* flag :
       {"timerIncrementData", "drawingFileData", "sda", "clear", "leaderBoard", "leaderBoardAtBegin",
        "friendsLeaderBoard", "leaderBoardtimer", "groupChat", "userAnswerData"}) {
    if (push.contains(flag)) return flag;
  }
  // A push of an unlisted kind still shows up in the sequence and makes the comparison fail.
  return "?";
}

TEST_F(RoundFixture, ARoundRunsItsPhasesInOrderOnTheClock) {
  const std::string uid = enter(1);
  // The round begins with the first tick, so until then the reply has no link.
  EXPECT_FALSE(request(1, routes::kTakeDrawing, {{"username", uid}}).contains("link"));
  advance(kStepMs);
  const json link = request(1, routes::kTakeDrawing, {{"username", uid}});
  EXPECT_EQ(link["uid"], uid);
  EXPECT_TRUE(link["link"].get<std::string>().starts_with(std::string(kFileStore) + "drawings/"));
  EXPECT_EQ(join(1, uid)["users"], uid);

  const json start = until(1, "drawingFileData");
  const double guessingFrom = clock.monotonicMs();
  until(1, "leaderBoardtimer");
  const json next = until(1, "drawingFileData");

  // Each kind of push in the order the game expects, a run of each.
  std::vector<std::string> kinds;
  // Repeats in a row are folded into one entry, so the ten timed pushes of the round count as a
  // single "sda".
  for (const Push& p : pushes[1]) {
    if (kinds.empty() || kinds.back() != kindOf(p.body)) kinds.push_back(kindOf(p.body));
  }
  EXPECT_EQ(kinds,
            (std::vector<std::string>{"drawingFileData", "sda", "clear", "leaderBoard", "friendsLeaderBoard",
                                      "leaderBoardtimer", "timerIncrementData", "drawingFileData"}));

  const auto beats = pushed(1, "sda");
  ASSERT_EQ(beats.size(), 10U);
  const int total = beats[0]["as"];
  int released = 0;
  // Higher than a 10 s round can give, so that the first comparison passes.
  std::int64_t lastSec = 1'000'000;
  // Stays at -1 if no push carries the "de" mark, which then fails the check against 4000.
  std::int64_t secAtDe = -1;
  for (const json& beat : beats) {
    EXPECT_LT(beat["sec"].get<std::int64_t>(), lastSec);
    lastSec = beat["sec"];
    if (beat.contains("sa")) {
      // The two numbers are the first and last of a stretch, and stretches must join without gap
      // or overlap: after one that ends at 5, the next has to start at 6. At the end the last
      // number must equal the total given in the first push.
      EXPECT_EQ(beat["sa"][0], released + 1);
      released = beat["sa"][1];
      if (beat.contains("de")) secAtDe = beat["sec"];
    }
    EXPECT_EQ(beat["allUserCount"], 1);
  }
  EXPECT_EQ(lastSec, 0);
  EXPECT_EQ(released, total);
  EXPECT_GE(secAtDe, 4000) << "the drawing is out well before the end";

  const auto ticks = pushed(1, "leaderBoardtimer");
  ASSERT_EQ(ticks.size(), 6U);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    // Six ticks for the 6 s countdown, running 5000, 4000, 3000, 2000, 1000, 0.
    EXPECT_EQ(ticks[i]["timer"], 5000 - 1000 * static_cast<int>(i));
    EXPECT_EQ(ticks[i]["link"], ticks[0]["link"]);
  }
  EXPECT_TRUE(ticks[0]["link"].get<std::string>().starts_with(std::string(kFileStore) + "drawings/"));
  EXPECT_EQ(pushed(1, "clear").at(0)["rightAnswer"], start["answerFile"]);
  EXPECT_NE(next["answerFile"], start["answerFile"]);
  // The countdown named the drawing that the next round plays.
  EXPECT_EQ(request(1, routes::kTakeDrawing, {{"username", uid}})["link"], ticks[0]["link"]);

  // Timing: the round's end after its length, the next replay after the countdown.
  const auto at = [&](std::string_view flag) {
    // Finds the first push with the flag and uses the iterator unchecked, so it suits just those
    // flags that the test has already seen arrive.
    return std::find_if(pushes[1].begin(), pushes[1].end(),
                        [&](const Push& p) { return p.body.contains(flag); })
        ->atMs;
  };
  EXPECT_NEAR(at("clear") - guessingFrom, 10'000, kStepMs);
  EXPECT_NEAR(at("timerIncrementData") - at("clear"), 6'000, kStepMs);
}

TEST_F(RoundFixture, APlayerJoiningMidwayGetsWhatThePhaseHolds) {
  const std::string watcher = enter(1);
  const std::string late = enter(2);
  // Nothing has started: no link, so the game asks again, and nothing to join.
  EXPECT_FALSE(request(2, routes::kTakeDrawing, {{"username", late}}).contains("link"));
  EXPECT_EQ(request(2, routes::kOtherUser, {{"username", late}}), json::object());

  advance(kStepMs);
  join(1, watcher);
  const json start = until(1, "drawingFileData");
  advance(3'000);
  // The upper end of the newest stretch is how far the drawing has been shown. The latecomer's
  // counter must be that same number, so that both games stand at the same point.
  const int shown = pushed(1, "sda").back()["sa"][1];
  const json during = join(2, late);
  EXPECT_EQ(during["users"], late);
  EXPECT_EQ(during["counter"], shown);
  EXPECT_EQ(during["answerFile"], start["answerFile"]);
  EXPECT_EQ(during["hint"], start["hint"]);
  EXPECT_FALSE(during.contains("answer"));
  // Skips what the first player has received so far, since those pushes still count one user.
  seen[1] = pushes[1].size();
  EXPECT_EQ(until(1, "sda")["allUserCount"], 2);

  until(1, "leaderBoardtimer");
  const std::string third = enter(3);
  EXPECT_EQ(request(3, routes::kTakeDrawing, {{"username", third}})["link"], "leader");
  // Drops what the entry and the link request left behind, so that the list holds just what
  // joining causes.
  order[3].clear();
  const json after = join(3, third);
  EXPECT_EQ(after["answer"], start["answerFile"]);
  EXPECT_FALSE(after.contains("users"));
  // The rankings follow the reply, so that the game has its leaderboard to put them on.
  EXPECT_EQ(order[3], (std::vector<std::string>{"reply", "push", "push"}));
  const json ranking = pushed(3, "leaderBoardAtBegin").at(0);
  // The two are those who were in the round. The third player came after it, so the rank is 0,
  // which stands for no place.
  EXPECT_EQ(ranking["max"], 2);
  EXPECT_EQ(ranking["rank"], 0);
  EXPECT_EQ(pushed(3, "friendsLeaderBoard").at(0)["user"], third);
}

TEST_F(RoundFixture, GuessesAreJudgedAndRewardedOnceAndChatTellsEveryone) {
  const std::string fast = enter(1);
  const std::string slow = enter(2);
  advance(kStepMs);
  join(1, fast);
  join(2, slow);
  const std::string answer = until(1, "drawingFileData")["answerFile"];
  // Puts a known second on the clock, which the check of usedTime relies on.
  advance(1'000);

  std::string shouted = answer;
  // The parameter is an unsigned char because tolower is undefined for negative values, which a
  // plain char may hold.
  std::transform(shouted.begin(), shouted.end(), shouted.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  // A wrong guess answers the guesser, gives no hearts and does not reveal the word, and its text
  // goes to the others as a chat line.
  EXPECT_EQ(request(1, routes::kUserAnswer, {{"userAnswer", "NOT IT"}, {"username", fast}, {"user", fast}}),
            (json{{"ans", "Wrong guessed"}}));
  const json wrong = pushed(1, "userAnswerData").back();
  EXPECT_EQ(wrong["guessedAnswer"], "Wrong guessed");
  EXPECT_FALSE(wrong.contains("hearts"));
  EXPECT_FALSE(wrong.contains("rightAnswer"));
  EXPECT_EQ(pushed(2, "groupChat").back(),
            (json{{"groupChat", true}, {"msg", "Guest: NOT IT"}, {"guessFlag", false}}));

  const std::int64_t before = hearts(fast);
  // The judge must ignore case and surrounding spaces, so the word is sent in lower case with
  // blanks on both sides.
  EXPECT_EQ(
      request(1, routes::kUserAnswer, {{"userAnswer", "  " + shouted + " "}, {"username", fast}})["ans"],
      "guessed");
  const json right = pushed(1, "userAnswerData").back();
  EXPECT_EQ(right["guessedAnswer"], "guessed");
  EXPECT_EQ(right["rightAnswer"], answer);
  EXPECT_EQ(right["username"], fast);
  EXPECT_NEAR(right["usedTime"].get<double>(), 1'000, kStepMs);
  const std::int64_t won = right["hearts"];
  // The reward depends on how fast the guess was, so the test fixes its range and compares the two
  // players, not an exact amount.
  EXPECT_GE(won, 10);
  EXPECT_LE(won, 30);
  EXPECT_EQ(hearts(fast), before + won);
  EXPECT_EQ(pushed(2, "groupChat").back(),
            (json{{"groupChat", true}, {"msg", "Guest guessed the word!"}, {"guessFlag", true}}));
  EXPECT_TRUE(pushed(2, "userAnswerData").empty()) << "a verdict goes to its guesser only";

  // Again: the same verdict, no second reward and no second line.
  const auto lines = pushed(2, "groupChat").size();
  EXPECT_EQ(request(1, routes::kUserAnswer, {{"userAnswer", answer}, {"username", fast}})["ans"], "guessed");
  EXPECT_EQ(hearts(fast), before + won);
  EXPECT_EQ(pushed(2, "groupChat").size(), lines);

  // Later is worth less; once everyone has guessed the round ends at once, with a last timed push at 0.
  advance(5'000);
  EXPECT_EQ(request(2, routes::kUserAnswer, {{"userAnswer", answer}, {"username", slow}})["ans"], "guessed");
  EXPECT_LT(pushed(2, "userAnswerData").back()["hearts"].get<int>(), won);
  const double guessedAt = clock.monotonicMs();
  until(1, "clear");
  // About 6 s of the 10 s have passed by now, so the end can only come from both players having
  // guessed.
  EXPECT_LE(clock.monotonicMs() - guessedAt, kStepMs);
  EXPECT_EQ(pushed(1, "sda").back()["sec"], 0);
  EXPECT_EQ(pushed(1, "sda").back()["guessedUserCount"], 2);
  // Between rounds there is nothing to guess.
  EXPECT_EQ(request(2, routes::kUserAnswer, {{"userAnswer", answer}, {"username", slow}})["ans"],
            "Wrong guessed");
}

// No round has been started here, so buying a hint does not depend on one. Five hints take the
// balance from 50 to 40, 30, 20, 10 and 0, and the sixth is refused without going below 0.
TEST_F(RoundFixture, HintsCostTenHeartsWhileThePlayerHasThem) {
  const std::string uid = enter(1);
  for (int i = 1; i <= 5; ++i) {
    // The ids run 1, 2, 3, 4 and back to 1, so buying the same hint again costs hearts as well.
    const json reply = request(1, routes::kHint, {{"uid", uid}, {"id", 1 + (i - 1) % 4}, {"rid", "m"}});
    EXPECT_EQ(reply, (json{{"success", true}, {"hearts", 50 - 10 * i}}));
  }
  EXPECT_EQ(request(1, routes::kHint, {{"uid", uid}, {"id", 1}, {"rid", "m"}}),
            (json{{"success", false}, {"hearts", 0}}));
  // An unknown hint id is an error with a code, unlike a lack of hearts, which is a normal reply
  // with success false.
  EXPECT_EQ(request(1, routes::kHint, {{"uid", uid}, {"id", 7}, {"rid", "m"}})["code"], 400);
  EXPECT_EQ(hearts(uid), 0);
  EXPECT_EQ(request(1, routes::kProfileData, {{"uid", uid}})["hearts"], 0);
}

TEST_F(RoundFixture, RoundEndCountersCountOnceARoundForThosePlaying) {
  const std::string hinted = enter(1);
  const std::string plain = enter(2);
  const std::string missed = enter(3);
  advance(kStepMs);
  for (SessionId s = 1; s <= 3; ++s) join(s, *rules.playerOf(s));
  const std::string answer = until(1, "drawingFileData")["answerFile"];
  // This hint is what keeps the first player's guess below from counting as one without a hint.
  request(1, routes::kHint, {{"uid", hinted}, {"id", 1}});
  for (SessionId s = 1; s <= 2; ++s) {
    request(s, routes::kUserAnswer, {{"userAnswer", answer}, {"username", *rules.playerOf(s)}});
    // Sent twice on purpose: the repeat within the same round must not count again.
    notify(s, routes::kGuessedWithoutHint, {{"uid", *rules.playerOf(s)}});
    notify(s, routes::kGuessedWithoutHint, {{"uid", *rules.playerOf(s)}});
  }
  until(1, "clear");
  for (SessionId s = 1; s <= 3; ++s) {
    const std::string uid = *rules.playerOf(s);
    // All three players report both ways, and twice, whether or not they guessed. The rules decide
    // from the round itself who missed it, and the repeats change nothing.
    for (int twice = 0; twice < 2; ++twice) {
      EXPECT_EQ(request(s, routes::kNotGuessed, {{"username", uid}, {"games", 3}}), json::object());
      EXPECT_EQ(request(s, routes::kUpdateGames, {{"username", uid}, {"games", 3}}), json::object());
    }
  }
  struct Expected {
    std::string uid;
    std::int64_t withoutHint;
    std::int64_t missed;
    std::int64_t words;
  };
  for (const Expected& e : {Expected{hinted, 0, 0, 1}, Expected{plain, 1, 0, 1}, Expected{missed, 0, 1, 0}}) {
    const Player& p = *players.find(e.uid);
    EXPECT_EQ(p.gamesPlayed, 1) << e.uid;
    // The number of games is stored as sent and not added up: two reports of 3 leave 3, while
    // gamesPlayed rises by one for the round.
    EXPECT_EQ(p.consecutiveGames, 3) << e.uid;
    EXPECT_EQ(p.guessedWithoutHint, e.withoutHint) << e.uid;
    EXPECT_EQ(p.roundsMissed, e.missed) << e.uid;
    EXPECT_EQ(p.wordsGuessed, e.words) << e.uid;
  }
  const json profile = request(1, routes::kProfileData, {{"uid", hinted}});
  EXPECT_EQ(profile["games_played"], 1);
  // The first player guessed before the second, which gives the best rank of 1.
  EXPECT_EQ(profile["best_rank"], 1);
  EXPECT_EQ(profile["words_guessed"], 1);
  EXPECT_GT(profile["fastest_guess"].get<int>(), 0);
  // Just the presence of these fields is checked, and the keys have to match to the letter, odd
  // spellings included.
  for (const char* field : {"pic", "current_avatar", "current_frame", "frames", "hearts", "hearts_received",
                            "hearts_sent", "consicutive_games", "correctGuesses"}) {
    EXPECT_TRUE(profile.contains(field)) << field;
  }
}

TEST_F(RoundFixture, EveryFourthRoundIsABonusRoundFastThenSlow) {
  const std::string uid = enter(1);
  advance(kStepMs);
  join(1, uid);
  std::vector<std::string> types;
  // The cursor of until() makes each pass wait for the start of the next round. Eight rounds cover
  // both bonus types, as the fourth is fast and the eighth slow.
  for (int round = 1; round <= 8; ++round) {
    const json start = until(1, "drawingFileData");
    types.push_back(start["bonusRound"] ? start["roundType"].get<std::string>() : "-");
    // The type asked for during the round must agree with the one announced at its start.
    const json guessed = request(1, routes::kGuessedArray, {{"username", uid}});
    EXPECT_EQ(guessed["roundType"], start["roundType"]);
  }
  EXPECT_EQ(types, (std::vector<std::string>{"-", "-", "-", "fast", "-", "-", "-", "slow"}));
}

TEST_F(RoundFixture, ARequestActsOnlyAsThePlayerOfItsConnection) {
  const std::string me = enter(1);
  const std::string other = enter(2);
  advance(kStepMs);
  join(2, other);
  const std::string answer = until(2, "drawingFileData")["answerFile"];

  struct Case {
    std::string_view route;
    json body;
  };
  // Session 1 sends all of these while naming the second player. The right answer is among them,
  // so a guess let through would show in that player's hearts or verdicts.
  const Case cases[] = {
      {routes::kTakeDrawing, {{"username", other}}},
      {routes::kOtherUser, {{"username", other}}},
      {routes::kGuessedArray, {{"username", other}}},
      {routes::kUserAnswer, {{"userAnswer", answer}, {"username", other}, {"user", other}}},
      {routes::kHint, {{"uid", other}, {"id", 1}, {"rid", "m"}}},
      {routes::kProfileData, {{"uid", other}}},
      {routes::kFriendsRank, {{"uid", other}}},
      {routes::kUpdateGames, {{"username", other}, {"games", 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(request(1, c.route, c.body)["code"], 403) << c.route;
  EXPECT_EQ(hearts(other), Player::kStartingHearts);
  EXPECT_TRUE(pushed(2, "userAnswerData").empty());
  EXPECT_EQ(players.find(other)->gamesPlayed, 0);

  // A notify for someone else does nothing: this connection stays out of the round's channel.
  notify(1, routes::kJoinChannel, {{"username", other}});
  // The same the other way round: session 2 names the first player when leaving, so nobody leaves,
  // and its timed pushes go on.
  notify(2, routes::kLeaveChannel, {{"uid", me}});
  advance(1'000);
  EXPECT_TRUE(pushes[1].empty());
  EXPECT_FALSE(pushed(2, "sda").empty());
  // Before the entry nothing answers.
  rules.open(9);
  // This session has finished the handshake but made no entry, so it has no player yet. That is
  // answered with 401, whereas naming another player gives 403.
  rules.receive(9, testing::clientHandshake());
  rules.receive(9, testing::clientPackage(PackageType::HandshakeAck));
  EXPECT_EQ(request(9, routes::kTakeDrawing, json::object())["code"], 401);
}

// Monday 18 January 2027, 00:00 UTC: a new week, 15 s after the start, between the first round and the
// second.
constexpr double kMondayMs = 1'800'230'400'000;

struct WeeklyRound : RoundFixture {
  // A 10 s round and a 6 s countdown put the second round at least 16 s after the start, past the
  // 15 s left of the old week. The goal of 3 words keeps the percentages easy to check.
  WeeklyRound()
      : RoundFixture({.roundSeconds = 10, .countdownSeconds = 6, .bots = 0}, 3, kMondayMs - 15'000) {}
};

TEST_F(WeeklyRound, WordsGuessedCountTowardsTheWeeksChallengeAndANewWeekIsANewChallenge) {
  const std::string uid = enter(1);
  const std::string other = enter(2);
  const auto progress = [&] { return request(1, routes::kProgressData, {{"uid", uid}}); };
  const json first = progress()["details"];
  EXPECT_EQ(first["link"], std::string(kFileStore) + "weekly/challenge.zip");
  EXPECT_EQ(first["max"], 3);
  EXPECT_EQ(first["present"], 0);
  EXPECT_EQ(first["text"], "Guess 3 words this week");
  // Progress is given to its owner alone, so session 1 gets a code when it asks for the second
  // player's.
  EXPECT_EQ(request(1, routes::kProgressData, {{"uid", other}}).value("code", 0), WeeklyChallenge::kNotYours);
  // Built before any word is guessed and read again after each round, so its leaderboard has to
  // follow the players as they change.
  const FileStore store(StatusFile{}, "", players);

  advance(kStepMs);
  join(1, uid);
  join(2, other);
  std::string answer = until(1, "drawingFileData")["answerFile"];
  advance(1'000);
  request(1, routes::kUserAnswer, {{"userAnswer", answer}, {"username", uid}});
  // The wrong guess matters for the timing: if both players had guessed, the round would end after
  // about a second and the next would start before Monday.
  request(2, routes::kUserAnswer, {{"userAnswer", "not it"}, {"username", other}});
  EXPECT_EQ(progress()["details"]["present"], 1);
  EXPECT_EQ(progress()["details"]["currentChallenge"], first["currentChallenge"]);
  // One word of three is 33 percent, and the reply keeps the order of the ids asked for.
  EXPECT_EQ(request(2, routes::kProgressBundle, {{"uids", {uid, other}}}),
            (json{{{"uid", uid}, {"prog", 33}}, {{"uid", other}, {"prog", 0}}}));
  EXPECT_EQ(json::parse(store.leaderboardText())[0],
            (json{{"user_id", uid}, {"username", "Guest"}, {"g", 1}}));

  // The next round plays in the new week: a new challenge, counted from nothing.
  answer = until(1, "drawingFileData")["answerFile"].get<std::string>();
  // Makes sure that the week has turned before the new challenge is looked at.
  ASSERT_GE(clock.wallMs(), kMondayMs);
  const json fresh = progress()["details"];
  EXPECT_NE(fresh["currentChallenge"], first["currentChallenge"]);
  EXPECT_EQ(fresh["present"], 0);
  advance(1'000);
  request(1, routes::kUserAnswer, {{"userAnswer", answer}, {"username", uid}});
  request(2, routes::kUserAnswer, {{"userAnswer", answer}, {"username", other}});
  // The first round's word stays with the old week, so the challenge stands at 1 while the
  // player's lifetime count below is 2.
  EXPECT_EQ(progress()["details"]["present"], 1);
  EXPECT_EQ(players.find(uid)->wordsGuessed, 2);
  // The entry hands out the same record.
  connect(3);
  const json entered = request(3, routes::kEntry, json::object())["details"]["progress"];
  EXPECT_EQ(entered["currentChallenge"], fresh["currentChallenge"]);
  // The third session enters as a new player, who shares the week's challenge but has guessed
  // nothing.
  EXPECT_EQ(entered["present"], 0);
  EXPECT_EQ(json::parse(store.leaderboardText())[0]["g"], 2) << "the leaderboard follows play";
}

struct BotRound : RoundFixture {
  // With three bots and one player, every ranking in this test has four rows.
  BotRound() : RoundFixture({.roundSeconds = 30, .countdownSeconds = 5, .bots = 3}) {}
};

TEST_F(BotRound, BotsGuessChatAndStandInTheRankings) {
  const std::string uid = enter(1);
  advance(kStepMs);
  join(1, uid);
  std::vector<json> rankings;
  for (int round = 0; round < 3; ++round) {
    const std::string answer = until(1, "drawingFileData")["answerFile"];
    // The player answers after about 4, 6 and 8 s in the three rounds, so the place among the bots
    // may differ from one ranking to the next.
    advance(4'000 + 2'000 * round);
    request(1, routes::kUserAnswer, {{"userAnswer", answer}, {"username", uid}});
    rankings.push_back(until(1, "leaderBoard"));
  }
  bool botGuessed = false;
  bool botMissed = false;
  for (const json& ranking : rankings) {
    EXPECT_EQ(ranking["max"], 4);
    ASSERT_EQ(ranking["list"].size(), 4U);
    // Both start afresh for each ranking, since times and order are compared within one round.
    std::int64_t lastTime = 0;
    bool unranked = false;
    for (std::size_t i = 0; i < 4; ++i) {
      const json& row = ranking["list"][i];
      // A row holds the id, the time of the guess and the place. A time of 0 stands for no guess,
      // and such a row has place 0 and comes after those who guessed.
      const std::int64_t time = row[1];
      if (row[0] == uid) {
        // The rank in the push is the receiver's own, counted from 1.
        EXPECT_EQ(ranking["rank"], i + 1);
      }
      if (time == 0) {
        EXPECT_EQ(row[2], 0);
        unranked = true;
        botMissed = true;
        continue;
      }
      EXPECT_FALSE(unranked) << "those who guessed come first";
      EXPECT_GE(time, lastTime);
      EXPECT_EQ(row[2], i + 1);
      lastTime = time;
      botGuessed = botGuessed || row[0] != uid;
    }
  }
  // Gathered over three rounds, since a single one need not have both a bot that guesses and a bot
  // that misses.
  EXPECT_TRUE(botGuessed);
  EXPECT_TRUE(botMissed) << "some bots miss now and then (seeded)";

  const auto lines = pushed(1, "groupChat");
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const json& l) { return l["guessFlag"] == true; }));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const json& l) { return l["guessFlag"] == false; }));

  json ids = json::array();
  for (const json& row : rankings.back()["list"]) ids.push_back(row[0]);
  const json names = request(1, routes::kUsernames, {{"userArray", ids}});
  ASSERT_EQ(names.size(), 4U);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(names[i]["uid"], ids[i]);
    // The look-up gives null for an id that is no bot's, which here is the player, whose name is
    // still Guest.
    const Bot* bot = rules.hall().bot(ids[i]);
    EXPECT_EQ(names[i]["username"], bot != nullptr ? bot->name : "Guest");
  }
}

TEST_F(RoundFixture, LookUpsAnswerEveryIdInRequestOrder) {
  const std::string me = enter(1);
  const std::string them = enter(2);
  // One id is unknown, one is a number and one comes twice. The number is dropped, the repeat is
  // answered twice and the unknown id gets the same default values as a new player, so five ids
  // give four rows.
  const json ids = {them, "nobody", me, 7, them};
  struct Case {
    std::string_view route;
    const char* listKey;
    const char* field;
    json values;
  };
  const Case cases[] = {
      {routes::kUsernames, "userArray", "username", {"Guest", "Guest", "Guest", "Guest"}},
      {routes::kUserFrames, "userArray", "current_frame", {1, 1, 1, 1}},
      {routes::kUserAvatar, "userArray", "current_avatar", {1, 1, 1, 1}},
      {routes::kProgressBundle, "uids", "prog", {0, 0, 0, 0}},
      {routes::kProfilePic, "userArray", "pic", {"defualt", "defualt", "defualt", "defualt"}},
  };
  for (const Case& c : cases) {
    // The routes differ in the key that holds the list, so each case names its own.
    const json reply = request(1, c.route, {{c.listKey, ids}, {"rid", "m"}});
    ASSERT_EQ(reply.size(), 4U) << c.route;  // the one id that is not a text is passed over
    const std::vector<std::string> asked = {them, "nobody", me, them};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(reply[i]["uid"], asked[i]) << c.route;
      EXPECT_EQ(reply[i][c.field], c.values[i]) << c.route;
    }
  }
}

TEST_F(RoundFixture, AFriendRequestIsKeptForItsReceiverAndPushedWhileListening) {
  const std::string from = enter(1);
  const std::string to = enter(2);
  notify(1, routes::kSendFriendRequest, {{"from", from}, {"to", to}});
  // The repeat must add neither a second push nor a second entry to the pending list.
  notify(1, routes::kSendFriendRequest, {{"from", from}, {"to", to}});
  EXPECT_EQ(
      pushed(2, "friendRequest"),
      (std::vector<json>{{{"friendRequest", true}, {"uid", to}, {"sndID", from}, {"pendingFrnds", {from}}}}));
  EXPECT_EQ(players.find(to)->pendingFriends, std::vector<std::string>{from});

  // Someone else's name as the sender, a request to oneself, and one while away from the friends' channel.
  const std::string third = enter(3);
  // The third session names the first player as sender, so this is dropped, and so is the request
  // to oneself on the next line.
  notify(3, routes::kSendFriendRequest, {{"from", from}, {"to", third}});
  notify(3, routes::kSendFriendRequest, {{"from", third}, {"to", third}});
  EXPECT_TRUE(players.find(third)->pendingFriends.empty());
  notify(2, routes::kLeaveFriendChannel, {{"uid", to}});
  notify(3, routes::kSendFriendRequest, {{"from", third}, {"to", to}});
  // The number of pushes stays at one because the receiver had left the channel, yet the pending
  // list below has grown.
  EXPECT_EQ(pushed(2, "friendRequest").size(), 1U);
  EXPECT_EQ(players.find(to)->pendingFriends, (std::vector<std::string>{from, third}));
  notify(2, routes::kJoinFriendChannel, {{"uid", to}});

  // The entry hands the pending list out again after a restart.
  const json again = request(2, routes::kEntry, {{"uid", to}, {"secid", "secret-2"}});
  // The list keeps the order in which the requests came in.
  EXPECT_EQ(again["details"]["friends"]["pending_friends"], (json{from, third}));
}

}  // namespace
}  // namespace varnolo::server
