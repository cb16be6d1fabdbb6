#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "faults/long_run.hpp"
#include "support/faulty_network.hpp"
#include "support/local_server_journey.hpp"

namespace varnolo::testing {

// Round and countdown of the journey's server, on virtual time.
inline constexpr double kJourneyRoundSeconds = 40;
inline constexpr double kJourneyCountdownSeconds = 20;
// After a fault the game has this long to show a playable screen, its own reconnection included (a paced
// reconnection waits up to half a minute), and must hold it this long.
inline constexpr double kRecoverySeconds = 120;
inline constexpr double kSteadySeconds = 3;

// One full journey of one new player against a fresh local server on virtual time, through a network that
// can put faults in its way: start, connect, the menu, a round (two hints, a wrong and a right guess, the
// leaderboard), and back to the menu. It is not a gtest test of its own: a test runs many of them in turn.
class NetworkJourney final : public LocalServerJourney {
 public:
  explicit NetworkJourney(std::uint64_t seed, double countdownSeconds = kJourneyCountdownSeconds)
      : LocalServerJourney(
            {.folderPrefix = "varnolo-faults",
             .seed = seed,
             .round = {.roundSeconds = kJourneyRoundSeconds, .countdownSeconds = countdownSeconds, .bots = 2},
             .virtualTime = true}),
        network(journeyNetwork(), virtualClock()) {
    useNetwork(network);
  }
  ~NetworkJourney() override {
    // The devices end before the network they hold.
    for (Device* d : started_) d->stop();
  }
  NetworkJourney(const NetworkJourney&) = delete;
  NetworkJourney& operator=(const NetworkJourney&) = delete;
  void TestBody() override {}

  FaultyNetwork network;
  using LocalServerJourney::afterEachFrame;
  using LocalServerJourney::Device;
  using LocalServerJourney::guessing;
  using LocalServerJourney::runUntil;
  using LocalServerJourney::server;
  using LocalServerJourney::shows;
  using LocalServerJourney::tryPlay;

  // How far the journey went: the name of the step that failed and why, or nothing when it went through.
  struct Outcome {
    std::optional<std::string> failedStep;
    std::string why;
  };

  Device& start() {
    Device& d = device(false);
    started_.push_back(&d);
    return d;
  }

  Outcome play(Device& a) {
    const auto step = [&](const std::string& name, const std::function<bool(std::string&)>& run,
                          Outcome& out) {
      if (out.failedStep) return false;
      if (!run(out.why)) out.failedStep = name;
      return !out.failedStep;
    };
    const auto script = [&](const std::string& lines) {
      return [this, &a, lines](std::string& why) { return tryPlay(a, lines, why); };
    };
    const auto until = [&](const std::function<bool()>& done, double seconds, const std::string& what) {
      return [this, done, seconds, what](std::string& why) {
        if (runUntil(done, seconds)) return true;
        why = what + " did not come";
        return false;
      };
    };
    Outcome out;
    step("the menu", script("wait Playup\nsleep 800\n"), out);
    step("into the round", script("tap Playup\nwait timerbase\n"), out);
    step(
        "a round open to guesses",
        until([&] { return guessing(a); }, kJourneyRoundSeconds + kJourneyCountdownSeconds + 15, "the round"),
        out);
    step("the hints", script("sleep 1500\ntap hintup\nsleep 1300\nwait hintup\ntap hintup\nsleep 1300\n"),
         out);
    step("a wrong guess", script("tap guesstab\nsleep 400\n" + typing("ZQX") + "tap guessup\nsleep 800\n"),
         out);
    step(
        "the right guess",
        [&](std::string& why) {
          auto* scene = a.round();
          if (scene == nullptr) {
            why = "no round";
            return false;
          }
          return tryPlay(a, typing(scene->ui().answerString) + "tap guessup\nsleep 1200\n", why);
        },
        out);
    step("the leaderboard",
         until([&] { return a.round() != nullptr && a.round()->ui().isLeaderBoard; }, kJourneyRoundSeconds,
               "the leaderboard"),
         out);
    step("back to the menu",
         script("sleep 2200\nwait returnmenuup\ntap returnmenuup\nwait Playup\nsleep 500\n"), out);
    return out;
  }

  // The menu with its Play button the front-most thing a touch at its centre reaches, or a round open to
  // guesses; either over a live connection.
  bool playable(Device& a) {
    if (a.game->link() == nullptr || !a.game->link()->facade().isConnected()) return false;
    if (guessing(a)) return true;
    for (const auto& item : visibleItems(a)) {
      if (item.label != "Playup") continue;
      const Vec2 centre{item.box.x + item.box.width / 2, item.box.y + item.box.height / 2};
      const auto hits = a.game->engine().stage().hitsAt(centre, false);
      if (!hits.empty() && hits.front()->label() == "Playup") return true;
    }
    return false;
  }

  // Runs on until the game has been playable for `kSteadySeconds` together; false when `seconds` pass first.
  bool steadyWithin(Device& a, double seconds) {
    std::optional<double> since;
    return runUntil(
        [&] {
          const double now = virtualClock().monotonicMs();
          if (!playable(a)) {
            since.reset();
            return false;
          }
          if (!since) since = now;
          return now - *since >= kSteadySeconds * 1000;
        },
        seconds + kSteadySeconds);
  }

  [[nodiscard]] double nowMs() const { return virtualClock().monotonicMs(); }

 private:
  std::vector<Device*> started_;
};

// How the fault runs are sized: a short sample on a fixed seed by default, everything with VARNOLO_LONG=1.
struct FaultScale {
  bool longRun = testing::longRun();
  std::uint64_t seed = [] {
    const char* s = std::getenv("VARNOLO_FAULT_SEED");
    return s != nullptr ? std::strtoull(s, nullptr, 10) : std::uint64_t{20261230};
  }();
  // One case alone, as a failure names it.
  std::optional<std::string> only = [] {
    const char* s = std::getenv("VARNOLO_FAULT_CASE");
    return s != nullptr ? std::optional<std::string>(s) : std::nullopt;
  }();

  // The long run split over processes: VARNOLO_FAULT_SHARD=k/n takes every nth case from the kth (0 .. n-1).
  std::pair<std::size_t, std::size_t> shard = [] {
    const char* s = std::getenv("VARNOLO_FAULT_SHARD");
    std::size_t k = 0;
    std::size_t n = 1;
    if (s != nullptr && std::sscanf(s, "%zu/%zu", &k, &n) == 2 && n > 0 && k < n) return std::pair{k, n};
    return std::pair<std::size_t, std::size_t>{0, 1};
  }();

  // Whether the long run's shard takes the case of that number, or of that id: by the id where the cases of a
  // journey are listed from what that run of it received, which can differ a little from run to run.
  [[nodiscard]] bool inShard(std::size_t n) const { return n % shard.second == shard.first; }
  [[nodiscard]] bool inShard(std::string_view id) const { return inShard(std::hash<std::string_view>{}(id)); }

  // `count` of the numbers 0 .. total-1 in rising order: every one in the long run, a seeded sample
  // otherwise.
  [[nodiscard]] std::vector<std::size_t> sample(std::size_t total, std::size_t count,
                                                std::uint64_t salt) const {
    std::vector<std::size_t> all(total);
    for (std::size_t i = 0; i < total; ++i) all[i] = i;
    if (longRun || only || count >= total) return all;
    std::mt19937_64 random(seed ^ salt);
    std::shuffle(all.begin(), all.end(), random);
    all.resize(count);
    std::sort(all.begin(), all.end());
    return all;
  }
};

// Wall time of a block, for the figures the runs print.
class Stopwatch {
 public:
  [[nodiscard]] double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace varnolo::testing
