#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/group.hpp"
#include "engine/engine.hpp"
#include "faults/long_run.hpp"
#include "game/account/player_state.hpp"
#include "game/round/round_scene.hpp"
#include "game/round/round_ui_state.hpp"
#include "support/display_search.hpp"
#include "support/local_server_journey.hpp"

namespace varnolo {
namespace {

// Short rounds on virtual time: the server's pace, not the wall clock's, sets how long a soak takes.
constexpr double kRoundSeconds = 20;
constexpr double kCountdownSeconds = 8;
constexpr int kShortRounds = 40;
constexpr int kLongRounds = 500;
// Caches and pools fill during the first rounds; from this round on nothing may grow.
constexpr int kSettledRound = 20;
// How far the heap in use may stray from its size at the settled round.
constexpr double kHeapTolerance = 0.02;
constexpr int kHintEvery = 3;
constexpr int kMenuEvery = 5;
constexpr std::int64_t kHintPrice = 10;
constexpr int kRaiseAttempts = 8;
// Real time a frame polls the sockets, so that the server's replies land a frame after the request.
constexpr double kFramePollMs = 1;

// The heap can be read only without a sanitizer, which keeps freed memory aside and pads every block.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapMeasured = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kHeapMeasured = false;
#else
constexpr bool kHeapMeasured = true;
#endif
#else
constexpr bool kHeapMeasured = true;
#endif

// What the game holds at the start of a round's guessing.
struct Sample {
  int round = 0;
  std::size_t heapBytes = 0;
  std::size_t displayObjects = 0;
  std::size_t textures = 0;
  std::size_t tasks = 0;  // timers and frame listeners
  std::size_t transitions = 0;
};

std::size_t heapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Whether a series after the settled round shows no growth: a steady gain per round puts every value of the
// last third above every value of the first, while state that comes and goes keeps the thirds overlapping.
template <class Field>
bool level(const std::vector<Sample>& samples, Field field, std::string& why, const char* name) {
  std::vector<std::size_t> values;
  for (const auto& s : samples) {
    if (s.round >= kSettledRound) values.push_back(field(s));
  }
  const std::size_t third = values.size() / 3;
  if (third == 0) return true;
  const std::size_t firstMax =
      *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(third));
  const std::size_t lastMin =
      *std::min_element(values.end() - static_cast<std::ptrdiff_t>(third), values.end());
  if (lastMin <= firstMax) return true;
  why += std::string(name) + " grow: at least " + std::to_string(lastMin) + " in the last third, at most " +
         std::to_string(firstMax) + " in the first; ";
  return false;
}

// Whether the heap stays within the tolerance of its size at the settled round.
bool heapLevel(const std::vector<Sample>& samples, std::string& why) {
  const auto settled =
      std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.round == kSettledRound; });
  if (settled == samples.end()) return true;
  const auto base = static_cast<double>(settled->heapBytes);
  bool ok = true;
  for (auto it = settled; it != samples.end(); ++it) {
    const double drift = (static_cast<double>(it->heapBytes) - base) / base;
    if (std::abs(drift) > kHeapTolerance) {
      why += "heap at round " + std::to_string(it->round) + " is " + std::to_string(it->heapBytes) +
             " bytes, " + std::to_string(drift * 100) + "% from round " + std::to_string(kSettledRound) +
             "; ";
      ok = false;
      break;
    }
  }
  return ok;
}

// One player plays round after round against the local server on virtual time: a guess each round, a hint
// now and then, the leaderboard, and every few rounds back to the menu and Play again. After each round
// what the game holds is measured; it must stay level. VARNOLO_LONG=1 plays the long form.
class Soak : public testing::LocalServerJourney {
 protected:
  Soak()
      : LocalServerJourney(
            {.folderPrefix = "varnolo-soak",
             .seed = 23,
             .round = {.roundSeconds = kRoundSeconds, .countdownSeconds = kCountdownSeconds, .bots = 2},
             .virtualTime = true,
             .virtualFramePollMs = kFramePollMs}) {}

  // Raises the keyboard and points it at the guess box. A round's end leaves the keyboard up but typing
  // nowhere (the box shows its unselected look), so the box is tapped, in whichever look it shows, once
  // input is open and until the keys type into it.
  bool raiseKeyboard(Device& who) {
    const auto ui = [&who]() -> const game::RoundUiState& { return who.round()->ui(); };
    const auto shows = [&who](std::string_view label) { return LocalServerJourney::shows(who, label); };
    const auto ready = [&] {
      return !ui().keyBoardTransFlag && ui().keyboardMode == game::KeyboardMode::Guess && shows("guesstab") &&
             !shows("guesstabunselected");
    };
    runUntil([&] { return !ui().disableFlag; }, kRoundSeconds);
    for (int attempt = 0; attempt < kRaiseAttempts && !ready(); ++attempt) {
      play(who,
           shows("guesstabunselected") ? "tap guesstabunselected\nsleep 700\n" : "tap guesstab\nsleep 700\n");
      if (HasFatalFailure()) return false;
    }
    EXPECT_TRUE(ready()) << "the keyboard does not rise or type into the guess box";
    return ready();
  }

  static Sample measure(int round, Device& who) {
    engine::Engine& engine = who.game->engine();
    return {.round = round,
            .heapBytes = kHeapMeasured ? heapInUse() : 0,
            .displayObjects = testing::countObjects(engine.stage()),
            .textures = who.game->nullGraphics_.liveTextures(),
            .tasks = engine.scheduler().liveTasks(),
            .transitions = engine.transitions().runningCount()};
  }
};

TEST_F(Soak, RoundAfterRoundWhatTheGameHoldsStaysLevel) {
  const int rounds = testing::longRun() ? kLongRounds : kShortRounds;
  Device& a = device(false);
  play(a, "wait Playup\nsleep 800\ntap Playup\nwait timerbase\n");
  std::vector<Sample> samples;
  samples.reserve(static_cast<std::size_t>(rounds));  // the test's own record is not the game's memory
  int guessed = 0;
  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(runUntil([&] { return guessing(a); }, kRoundSeconds + kCountdownSeconds + 10));
    // The test's own record of console lines is not the game's memory.
    a.game->console.clear();
    samples.push_back(measure(round, a));
    const Sample& s = samples.back();
    std::printf(
        "round %d: heap %zu bytes, %zu display objects, %zu textures, %zu timers and listeners, %zu "
        "transitions\n",
        s.round, s.heapBytes, s.displayObjects, s.textures, s.tasks, s.transitions);

    auto* scene = a.round();
    const std::string answer = scene->ui().answerString;
    if (round % kHintEvery == 0 && a.player().hearts().value_or(0) >= kHintPrice) {
      play(a, "tap hintup\nsleep 1300\n");
    }
    if (!raiseKeyboard(a)) return;
    play(a, typing(answer) + "tap guessup\nsleep 3000\n");
    if (HasFatalFailure()) return;
    if (a.round()->roundGuessed()) {
      ++guessed;
    } else {
      std::printf("not guessed: answer '%s', sent '%s'\n", answer.c_str(),
                  a.round()->ui().pendingAnswer.c_str());
    }
    ASSERT_TRUE(runUntil([&] { return a.round() != nullptr && a.round()->ui().isLeaderBoard; },
                         kRoundSeconds + kCountdownSeconds + 10));
    play(a, "sleep 1500\n");
    if (round % kMenuEvery == 0) {
      // After a missed word its overlay takes every touch for five seconds, the menu button's too; the
      // rate-us prompt, which comes after some games, waits for an answer.
      ASSERT_TRUE(runUntil([&] { return !shows(a, "wordnotguessed"); }, kCountdownSeconds));
      if (shows(a, "laterup")) play(a, "tap laterup\nsleep 500\n");
      play(a, "wait returnmenuup\ntap returnmenuup\nwait Playup\nsleep 800\n");
      if (shows(a, "laterup")) play(a, "tap laterup\nsleep 500\n");
      play(a, "tap Playup\nwait timerbase\n");
      if (HasFatalFailure()) return;
    }
  }
  // The soak means something only if the game really played its rounds.
  EXPECT_GE(guessed, rounds * 3 / 4);

  std::string why;
  bool ok = level(
      samples, [](const Sample& s) { return s.displayObjects; }, why, "display objects");
  ok = level(
           samples, [](const Sample& s) { return s.textures; }, why, "textures") &&
       ok;
  ok = level(
           samples, [](const Sample& s) { return s.tasks; }, why, "timers and listeners") &&
       ok;
  ok = level(
           samples, [](const Sample& s) { return s.transitions; }, why, "transitions") &&
       ok;
  if (kHeapMeasured) ok = heapLevel(samples, why) && ok;
  std::printf("%s: %d rounds, %d guessed; %s\n", ok ? "PASS" : "FAIL", rounds, guessed,
              kHeapMeasured ? "heap, display objects, textures, timers and transitions level"
                            : "display objects, textures, timers and transitions level (heap not read under "
                              "the sanitizer)");
  EXPECT_TRUE(ok) << why;
}

}  // namespace
}  // namespace varnolo
