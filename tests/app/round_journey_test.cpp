#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "engine/engine.hpp"
#include "game/account/player_state.hpp"
#include "game/round/drawing_replayer.hpp"
#include "game/round/hint_bar.hpp"
#include "game/round/in_game_screen.hpp"
#include "game/round/round_scene.hpp"
#include "game/scene_names.hpp"
#include "platform/desktop/desktop_network.hpp"
#include "platform/system_clock.hpp"
#include "server/local_server.hpp"
#include "support/local_server_journey.hpp"

namespace varnolo {
namespace {

// Real seconds: the local server runs its rounds on the wall clock, shortened for the journey.
constexpr double kRoundSeconds = 30;
constexpr double kCountdownSeconds = 12;

// Rounds played from the menu against the local server over real loopback sockets: a new player's whole round
// on the game's keyboard, a second player joining it, and the ways a round is rebuilt.
class RoundJourney : public testing::LocalServerJourney {
 protected:
  RoundJourney()
      : LocalServerJourney(
            {.folderPrefix = "varnolo-round",
             .seed = 5,
             .round = {.roundSeconds = kRoundSeconds, .countdownSeconds = kCountdownSeconds, .bots = 2}}) {}
  static game::RoundScene* round(Device& who) { return who.round(); }
};

TEST_F(RoundJourney, ANewPlayerPlaysARoundOnTheKeyboardAndTheNext) {
  Device& a = device(true);
  play(a, "wait Playup\nsleep 800\ntap Playup\nwait timerbase\n");
  // A round that has just begun leaves time for the whole journey.
  ASSERT_TRUE(runUntil([&] { return guessing(a); }, kRoundSeconds + kCountdownSeconds + 10));
  auto* scene = round(a);
  const std::string answer = scene->ui().answerString;
  ASSERT_FALSE(answer.empty());
  play(a, "sleep 1500\nshot round-drawing.png\n");

  // The four hints, one after the other.
  const auto heartsBefore = a.game->game().playerState()->hearts().value_or(0);
  for (int hint = 1; hint <= 4; ++hint) {
    play(a, "tap hintup\nsleep 1300\n");
    EXPECT_EQ(scene->screen()->hintBar().nextHint(), hint + 1);
  }
  EXPECT_EQ(a.game->game().playerState()->hearts().value_or(0), heartsBefore - 40);
  play(a, "shot round-hints.png\n");

  // Wrong, then right, on the game's keyboard.
  play(a, "tap guesstab\nsleep 400\n" + typing("ZQX") + "shot round-typed.png\ntap guessup\nsleep 800\n");
  EXPECT_FALSE(scene->roundGuessed());
  const std::string letters = scene->ui().answerString;  // the first hint took out the answer's first space
  std::string typed;
  for (char c : answer) typed += c;
  play(a, typing(typed) + "tap guessup\nsleep 1200\nshot round-guessed.png\n");
  EXPECT_TRUE(scene->roundGuessed()) << answer << " / " << letters;

  // The leaderboard counts down, and the next round begins.
  ASSERT_TRUE(runUntil([&] { return scene->ui().isLeaderBoard; }, kRoundSeconds));
  play(a, "wait NEXT GAME STARTS IN : " + std::to_string(static_cast<int>(kCountdownSeconds) - 3) +
              "\nshot round-leaderboard.png\n");
  ASSERT_TRUE(runUntil([&] { return !scene->ui().isLeaderBoard && scene->roundSecondsLeft() > 10; },
                       kCountdownSeconds + 10));
  EXPECT_FALSE(scene->roundGuessed());
  EXPECT_NE(scene->ui().answerString, answer);
}

TEST_F(RoundJourney, ASecondPlayerJoinsMidRoundAndSeesTheSamePicture) {
  Device& a = device(false);
  play(a, "wait Playup\nsleep 800\ntap Playup\nwait timerbase\n");
  ASSERT_TRUE(runUntil([&] { return guessing(a); }, kRoundSeconds + kCountdownSeconds + 10));
  play(a, "sleep 4000\n");
  Device& b = device(false);
  play(b, "wait Playup\nsleep 800\ntap Playup\nwait timerbase\n");
  ASSERT_TRUE(runUntil([&] { return guessing(b); }, 10));
  play(b, "sleep 2000\n");
  EXPECT_EQ(round(b)->ui().answerString, round(a)->ui().answerString);
  const auto& ra = a.game->game().replayer();
  const auto& rb = b.game->game().replayer();
  EXPECT_EQ(rb.total(), ra.total());
  // The late player was caught up at once and then plays live: both canvases end with the whole drawing.
  EXPECT_GE(rb.playbackPosition(), ra.playbackPosition());
  ASSERT_TRUE(
      runUntil([&] { return ra.playbackPosition() >= ra.total() && rb.playbackPosition() >= rb.total(); },
               kRoundSeconds));
  EXPECT_EQ(round(b)->ui().answerString, round(a)->ui().answerString);
}

TEST_F(RoundJourney, ALostConnectionAndALongSuspendRejoinAndAShortOneDoesNot) {
  Device& a = device(false);
  play(a, "wait Playup\nsleep 800\ntap Playup\nwait timerbase\n");
  const auto* first = round(a);
  ASSERT_NE(first, nullptr);

  // A short suspend keeps the scene and its connection. The desktop's loop runs on while the window is
  // minimised, so the heartbeats go on meanwhile. (The round scene's own tests take 39 s and 40 s on the
  // virtual clock; here real sockets set the pace, and a loaded machine stretches the frames.)
  play(a, "suspend\n");
  runUntil([] { return false; }, 30);
  play(a, "resume\nsleep 1000\n");
  EXPECT_EQ(round(a), first);
  EXPECT_TRUE(a.game->link()->facade().isConnected());

  // 40 s rebuilds the scene, which reconnects and rejoins.
  play(a, "suspend\n");
  a.game->clock_.advance(40000);
  play(a, "resume\nwait timerbase\n");
  const auto* second = round(a);
  EXPECT_NE(second, first);
  ASSERT_TRUE(runUntil([&] { return a.game->link()->facade().isConnected(); }, 20));

  // The server drops the connection: the scene is rebuilt again and rejoins.
  server().rules().closeAll();
  ASSERT_TRUE(runUntil([&] { return round(a) != second; }, 10));
  ASSERT_TRUE(runUntil([&] { return a.game->link()->facade().isConnected(); }, 30));
  play(a, "wait timerbase\n");
}

// Players who come into the running round at different moments, against the local server on virtual time:
// the round timer each of them is shown agrees with what the server has left of the round.
class MidRoundJoin : public testing::LocalServerJourney {
 protected:
  static constexpr double kJoinRoundSeconds = 60;
  static constexpr double kJoinCountdownSeconds = 15;

  MidRoundJoin()
      : LocalServerJourney({.folderPrefix = "varnolo-join",
                            .seed = 29,
                            .round = {.roundSeconds = kJoinRoundSeconds,
                                      .countdownSeconds = kJoinCountdownSeconds,
                                      .bots = 2},
                            .virtualTime = true,
                            .virtualFramePollMs = 1}) {}

  // The seconds the round timer shows on the device, read from the text on the timer's base.
  static std::optional<double> shownTimer(Device& who) {
    const auto items = visibleItems(who);
    const auto base =
        std::find_if(items.begin(), items.end(), [](const auto& i) { return i.label == "timerbase"; });
    if (base == items.end()) return std::nullopt;
    for (const auto& item : items) {
      if (item.kind != tools::VisibleItem::Kind::Text || item.label.empty()) continue;
      const float x = item.box.x + item.box.width / 2;
      const float y = item.box.y + item.box.height / 2;
      if (x < base->box.x || x > base->box.x + base->box.width || y < base->box.y ||
          y > base->box.y + base->box.height) {
        continue;
      }
      try {
        return std::stod(item.label);
      } catch (const std::exception&) {
      }
    }
    return std::nullopt;
  }
  [[nodiscard]] std::optional<double> serverSecondsLeft() const {
    const auto ms = server().rules().hall().msLeft();
    return ms ? std::optional<double>(*ms / 1000) : std::nullopt;
  }
};

TEST_F(MidRoundJoin, TheTimerShowsWhatTheServerHasLeftWheneverAPlayerJoins) {
  // A pushed second reaches the screen within a frame or two; the timer shows the last whole second pushed.
  constexpr double kSlackSeconds = 1.5;
  constexpr double kWatchSeconds = 12;
  // The first player keeps the rounds going and never guesses, so no round ends early.
  Device& host = device(false);
  play(host, "wait Playup\nsleep 800\ntap Playup\nwait timerbase\n");
  // When the joining player taps Play: with so many seconds left of the round, or of the countdown after it.
  struct Moment {
    bool countdown;
    double secondsLeft;
  };
  for (const Moment joinAt :
       {Moment{false, 58}, Moment{false, 50}, Moment{false, 40}, Moment{false, 25}, Moment{false, 12},
        Moment{false, 6}, Moment{true, 12}, Moment{true, 5}, Moment{true, 1}}) {
    SCOPED_TRACE(std::string(joinAt.countdown ? "countdown " : "round ") +
                 std::to_string(joinAt.secondsLeft));
    Device& joiner = device(false);
    play(joiner, "wait Playup\nsleep 800\n");
    ASSERT_TRUE(runUntil(
        [&] {
          std::optional<double> left = serverSecondsLeft();
          if (joinAt.countdown) {
            const auto* scene = host.round();
            left = scene != nullptr && scene->ui().isLeaderBoard ? scene->countdownSeconds() : std::nullopt;
          }
          return left && *left <= joinAt.secondsLeft && *left > joinAt.secondsLeft - 1;
        },
        2 * (kJoinRoundSeconds + kJoinCountdownSeconds)));
    play(joiner, "tap Playup\n");
    int compared = 0;
    double worst = 0;
    double shownAtWorst = 0;
    double serverAtWorst = 0;
    for (double t = 0; t < kWatchSeconds + (joinAt.countdown ? joinAt.secondsLeft + 2 : 0); t += 0.25) {
      play(joiner, "sleep 250\n");
      const auto shown = shownTimer(joiner);
      const auto left = serverSecondsLeft();
      if (!shown || !left) continue;
      ++compared;
      const double off = std::abs(*shown - *left);
      if (off > worst) {
        worst = off;
        shownAtWorst = *shown;
        serverAtWorst = *left;
      }
    }
    EXPECT_GT(compared, 0) << "the timer never showed while the server counted down";
    EXPECT_LE(worst, kSlackSeconds) << "shown " << shownAtWorst << " s with " << serverAtWorst << " s left";
    joiner.stop();
  }
}

}  // namespace
}  // namespace varnolo
