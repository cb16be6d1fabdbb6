#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/display/group.hpp"
#include "engine/display/stage.hpp"
#include "engine/engine.hpp"
#include "faults/long_run.hpp"
#include "support/display_search.hpp"
#include "support/local_server_journey.hpp"

namespace varnolo {
namespace {

// A player who does anything at all, on a seeded generator: taps anywhere and on whatever takes taps, drags,
// back keys, typing, suspends short and long, connections dropped by the server, and idle waits. It plays a
// signed-in capable game against the local server on virtual time. Nothing may crash, no error may reach the
// loop, nothing may leak (the leak checker runs at exit), the display tree and the timers stay bounded, and
// at the end the game still shows something to tap.
//
// By default 3 seeds of 5 virtual minutes each; the environment changes that:
//   VARNOLO_LONG=1          seeds 1 to 20 of an hour each
//   VARNOLO_MONKEY_SEED=N   seed N alone
//   VARNOLO_MONKEY_TRACE=1  prints each step as it is taken; 2 also what shows before it
// A seed repeats the same choices only as far as the loopback replies land in the same frames.

struct SeedRun {
  std::uint64_t seed;
  double minutes;
};

std::vector<SeedRun> runs() {
  const bool longRun = testing::longRun();
  const double minutes = longRun ? 60 : 5;
  if (const char* one = std::getenv("VARNOLO_MONKEY_SEED")) return {{std::stoull(one), minutes}};
  std::vector<SeedRun> out;
  for (std::uint64_t seed = 1; seed <= (longRun ? 20u : 3u); ++seed) out.push_back({seed, minutes});
  return out;
}

// Far above what any screen needs (a round with its canvas, chat and leaderboard holds a few hundred), so
// that only a pile-up reaches them.
constexpr std::size_t kMaxDisplayObjects = 10000;
constexpr std::size_t kMaxLiveTasks = 1000;
constexpr double kDropAfterMs = 40000;
constexpr double kLongestSuspendMs = 120000;
constexpr double kLongestWaitMs = 30000;
constexpr std::size_t kHistory = 12;

// What takes a touch or a tap and can be seen on the screen now.
struct Hittable {
  std::string label;
  Rect box;
  bool shows = false;  // it or something in it is a picture or a text with a name, not a bare hit area
};

bool shows(const engine::DisplayObject& object) {
  if (!object.visible() || object.alpha() <= 0.01f) return false;
  if (!object.label().empty()) return true;
  if (const auto* group = dynamic_cast<const engine::Group*>(&object)) {
    return std::any_of(group->children().begin(), group->children().end(),
                       [](const auto& child) { return shows(*child); });
  }
  return false;
}

bool inside(const engine::DisplayObject* object, const engine::DisplayObject& group) {
  for (; object != nullptr; object = object->parent()) {
    if (object == &group) return true;
  }
  return false;
}

// Whatever takes touches or taps on the screen and is the front-most under the middle of its part on the
// screen (or holds what is, or lies in it): what a tap there reaches, not what a dialog covers.
void collectHittable(const engine::Stage& stage, const engine::DisplayObject& object, float alpha,
                     Rect screen, std::vector<Hittable>& out) {
  if (!object.visible() && !object.hitTestable()) return;
  const float a = alpha * object.alpha();
  if (a <= 0.01f && !object.hitTestable()) return;
  if (object.hasTapListener() || object.hasTouchListener()) {
    const Rect b = object.contentBounds();
    const float left = std::max(b.x, screen.x), top = std::max(b.y, screen.y);
    const Rect on{left, top, std::min(b.right(), screen.right()) - left,
                  std::min(b.bottom(), screen.bottom()) - top};
    if (on.width > 0 && on.height > 0) {
      const auto hits = stage.hitsAt({on.x + on.width / 2, on.y + on.height / 2}, object.hasTapListener());
      if (!hits.empty() && (inside(hits.front().get(), object) || inside(&object, *hits.front()))) {
        out.push_back({object.label(), on, a > 0.01f && shows(object)});
      }
    }
  }
  if (const auto* group = dynamic_cast<const engine::Group*>(&object)) {
    for (const auto& child : group->children()) collectHittable(stage, *child, a, screen, out);
  }
}

class RandomPlay : public testing::LocalServerJourney, public ::testing::WithParamInterface<SeedRun> {
 protected:
  RandomPlay()
      : LocalServerJourney({.folderPrefix = "varnolo-random-play",
                            .seed = GetParam().seed,
                            .round = {.roundSeconds = 45, .countdownSeconds = 15, .bots = 2},
                            .localSignIn = true,
                            .virtualTime = true}),
        random_(GetParam().seed) {}

  // Runs every device for `ms` of virtual time.
  class Loop final : public tools::LoopDriver {
   public:
    explicit Loop(RandomPlay& play) : play_(&play) {}
    void run(double ms) override {
      play_->runUntil([] { return false; }, ms / 1000);
    }

   private:
    RandomPlay* play_;
  };

  [[nodiscard]] std::vector<Hittable> hittable(const Device& d) const {
    auto& engine = d.game->engine();
    std::vector<Hittable> out;
    collectHittable(engine.stage(), engine.stage(), 1,
                    {0, 0, engine.content().width, engine.content().height}, out);
    return out;
  }

  double uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random_); }
  int upTo(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::size_t index(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  [[nodiscard]] static std::string point(Vec2 p) { return fmt::format("{:.0f} {:.0f}", p.x, p.y); }

  // One random action, as the script line(s) that perform it (and a note when it acts outside the script).
  std::vector<std::string> pick(Device& d) {
    const Size content = d.game->engine().content();
    const Vec2 anywhere{static_cast<float>(uniform(0, content.width)),
                        static_cast<float>(uniform(0, content.height))};
    const int roll = upTo(100);
    if (roll < 18) return {"tap " + point(anywhere)};
    if (roll < 50) {
      const auto targets = hittable(d);
      if (targets.empty()) return {"sleep 500"};
      // Mostly what shows a picture or a text (buttons, rows, keys) rather than a bare hit area.
      std::vector<const Hittable*> shown;
      for (const auto& t : targets) {
        if (t.shows) shown.push_back(&t);
      }
      const Hittable& target =
          !shown.empty() && upTo(4) > 0 ? *shown[index(shown.size())] : targets[index(targets.size())];
      return {"tap " + point({target.box.x + target.box.width / 2, target.box.y + target.box.height / 2})};
    }
    if (roll < 62) {
      // Short, long, sideways or up and down.
      const float length =
          upTo(2) == 0 ? static_cast<float>(uniform(10, 120)) : static_cast<float>(uniform(200, 1200));
      const int direction = upTo(3);
      const Vec2 delta = direction == 0   ? Vec2{length * (upTo(2) == 0 ? 1.0f : -1.0f), 0}
                         : direction == 1 ? Vec2{0, length * (upTo(2) == 0 ? 1.0f : -1.0f)}
                                          : Vec2{static_cast<float>(uniform(-length, length)),
                                                 static_cast<float>(uniform(-length, length))};
      return {"drag " + point(anywhere) + " " + point(anywhere + delta)};
    }
    if (roll < 69) return {"key back"};
    if (roll < 77) return typing(d);
    if (roll < 81) {
      // Mostly a glance away; now and then past the 40 s after which the game drops its connection.
      const double ms = upTo(3) == 0 ? uniform(kDropAfterMs, kLongestSuspendMs) : uniform(500, kDropAfterMs);
      return {"suspend", fmt::format("# asleep {:.0f}", ms), "resume"};
    }
    if (roll < 83) return {"# server closes every connection"};
    return {fmt::format("sleep {:.0f}", upTo(10) == 0 ? uniform(5000, kLongestWaitMs) : uniform(100, 3000))};
  }

  // Letters on the game's keyboard when it shows, and text from the desktop's keyboard otherwise.
  std::vector<std::string> typing(Device& d) {
    std::vector<std::string> keys;
    for (const auto& item : hittable(d)) {
      const bool letter = item.label.size() == 3 && item.label[0] >= 'A' && item.label[0] <= 'Z' &&
                          item.label.ends_with("up");
      if (letter || item.label == "spaceup" || item.label == "deleteup" || item.label == "guessup") {
        keys.push_back("tap " + point({item.box.x + item.box.width / 2, item.box.y + item.box.height / 2}));
      }
    }
    const int count = 1 + upTo(8);
    if (keys.empty()) {
      static constexpr std::string_view kChars = "abcXYZ 019_-.";
      std::string text;
      for (int i = 0; i < count; ++i) text += kChars[index(kChars.size())];
      return {"type " + text};
    }
    std::vector<std::string> lines(static_cast<std::size_t>(count));
    for (auto& line : lines) line = keys[index(keys.size())];
    return lines;
  }

  // Performs one line: the script's own commands through the script driver, the rest here.
  void perform(tools::ScriptDriver& driver, const std::string& line) {
    if (line.starts_with("# asleep ")) {
      const double ms = std::stod(line.substr(9));
      // Half the time the phone sleeps with its loop stopped; otherwise the desktop's loop runs on while the
      // window is minimised.
      if (upTo(2) == 0) {
        sleepAll(ms);
      } else {
        driver.run(fmt::format("sleep {:.0f}", ms));
      }
    } else if (line == "# server closes every connection") {
      server().rules().closeAll();
      driver.run("sleep 100");
    } else {
      driver.run(line);
    }
  }

  std::mt19937_64 random_;
};

TEST_P(RandomPlay, NothingBreaksAndTheGameStaysAlive) {
  const SeedRun run = GetParam();
  const auto started = std::chrono::steady_clock::now();
  const bool trace = std::getenv("VARNOLO_MONKEY_TRACE") != nullptr;
  Device& d = device(false);
  Loop loop(*this);
  std::ostringstream dumped;
  auto driver = std::make_unique<tools::ScriptDriver>(d.game->engine(), loop,
                                                      tools::ScriptDriver::ShotWriter{}, dumped);
  double virtualMs = 0;  // over every run of the game
  int restarts = 0;

  std::deque<std::string> history;
  const auto where = [&](int step) {
    std::string recent;
    for (const auto& line : history) recent += "\n  " + line;
    return fmt::format(
        "seed {} at step {} ({:.0f} s of virtual time); re-run it alone with VARNOLO_MONKEY_SEED={}"
        "; the last steps:{}",
        run.seed, step, virtualMs / 1000, run.seed, recent);
  };

  const double endMs = run.minutes * 60000;
  int step = 0;
  std::size_t mostObjects = 0, mostTasks = 0;
  std::set<std::string> scenes;
  for (; virtualMs < endMs; ++step) {
    for (const auto& line : pick(d)) {
      history.push_back(line);
      if (history.size() > kHistory) history.pop_front();
      if (trace) {
        std::cout << fmt::format("[{} {:.1f} {}] {}\n", step, virtualMs / 1000,
                                 d.game->engine().scenes().currentName(), line);
      }
      if (trace && std::string(std::getenv("VARNOLO_MONKEY_TRACE")) == "2") {
        std::string names;
        for (const auto& item : driver->visible()) names += "'" + item.label + "' ";
        std::cout << "  shows " << names << "\n";
      }
      const double before = d.game->engine().timeMs();
      try {
        perform(*driver, line);
      } catch (const std::exception& e) {
        FAIL() << "the step failed: " << e.what() << "; " << where(step);
      }
      virtualMs += d.game->engine().timeMs() - before;
      ASSERT_FALSE(HasFatalFailure()) << where(step);
      ASSERT_TRUE(d.game->errors.empty())
          << "an error reached the loop: " << d.game->errors.front() << "; " << where(step);
    }
    // The player left the game through its exit dialog: it is started again, with what it stored.
    if (d.game->systemUi_.exits > 0) {
      driver.reset();
      restart(d);
      driver = std::make_unique<tools::ScriptDriver>(d.game->engine(), loop,
                                                     tools::ScriptDriver::ShotWriter{}, dumped);
      ++restarts;
      history.emplace_back("# the game was left and started again");
    }
    auto& engine = d.game->engine();
    scenes.insert(engine.scenes().currentName());
    mostObjects = std::max(mostObjects, testing::countObjects(engine.stage()));
    mostTasks = std::max(mostTasks, engine.scheduler().liveTasks());
    ASSERT_LE(mostObjects, kMaxDisplayObjects) << "the display tree keeps growing; " << where(step);
    ASSERT_LE(mostTasks, kMaxLiveTasks) << "the timers keep growing; " << where(step);
  }

  // Alive: within a minute of waiting and a back key or two, something on the screen takes a tap.
  bool alive = false;
  for (int attempt = 0; attempt < 3 && !alive; ++attempt) {
    if (attempt > 0) driver->run("key back");
    alive = runUntil(
        [&] {
          const auto targets = hittable(d);
          return std::any_of(targets.begin(), targets.end(), [](const Hittable& h) { return h.shows; });
        },
        20);
  }
  EXPECT_TRUE(alive) << "nothing to tap a minute after the play ended; " << where(step);
  EXPECT_TRUE(d.game->errors.empty()) << where(step);

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << fmt::format(
      "random play: seed {}, {} steps over {:.0f} virtual minutes in {:.1f} s, {} restarts; at "
      "most {} display objects and {} live timers; scenes: {}\n",
      run.seed, step, virtualMs / 60000, seconds, restarts, mostObjects, mostTasks, fmt::join(scenes, ", "));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::ValuesIn(runs()),
                         [](const ::testing::TestParamInfo<SeedRun>& param) {
                           return "seed" + std::to_string(param.param.seed);
                         });

}  // namespace
}  // namespace varnolo
