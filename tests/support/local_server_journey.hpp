#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/local_account_picker.hpp"
#include "app/local_video_screen.hpp"
#include "engine/engine.hpp"
#include "game/account/player_state.hpp"
#include "game/round/hint_bar.hpp"
#include "game/round/in_game_screen.hpp"
#include "game/round/round_scene.hpp"
#include "game/scene_names.hpp"
#include "platform/desktop/desktop_network.hpp"
#include "platform/system_clock.hpp"
#include "server/local_server.hpp"
#include "support/test_game.hpp"

namespace varnolo::testing {

// Games played against the local server over real loopback sockets, as phones side by side would: every
// device runs while one of them plays its script. The server runs its rounds on the wall clock; each device
// keeps its stores across restarts.
class LocalServerJourney : public ::testing::Test {
 protected:
  struct Options {
    std::string folderPrefix = "varnolo-journey";
    std::uint64_t seed = 5;
    server::RoundOptions round;
    bool localSignIn = false;  // the local accounts and their picker
    // The server's time moves with the devices' virtual time instead of the wall clock, for journeys that
    // wait minutes (a refill, a cooldown); its rounds then run on virtual time too.
    bool virtualServerClock = false;
    // Every frame of every device and of the server passes in virtual time only, never waiting for the wall
    // clock: for runs of hours (faults, soaks). Implies `virtualServerClock`.
    bool virtualTime = false;
    // With `virtualTime`: the real time each frame of a device polls its sockets at least.
    double virtualFramePollMs = 0;
    std::int64_t challengeGoal = server::WeeklyChallenge::kDefaultGoal;  // words a week
  };

  explicit LocalServerJourney(Options options)
      : options_(withVirtualTime(std::move(options))),
        network_(platform::TlsOptions{}),
        random_(options_.seed) {
    std::string folder =
        (std::filesystem::temp_directory_path() / (options_.folderPrefix + "-XXXXXX")).string();
    if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make a folder");
    serverData_ = folder;
    std::filesystem::create_directories(VARNOLO_SHOTS_DIR);
    server_ = std::make_unique<server::LocalServer>(server::LocalServerOptions{
        .dataDir = serverData_,
        .clock = options_.virtualServerClock ? static_cast<const platform::Clock&>(virtualClock_)
                                             : static_cast<const platform::Clock&>(serverClock_),
        .random = random_,
        .round = options_.round,
        .challengeGoal = options_.challengeGoal});
  }
  ~LocalServerJourney() override {
    devices_.clear();
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(serverData_, ec);
  }

  // One device: its stores outlive the game, so that a restart finds what the last run left.
  struct Device {
    platform::MemoryPreferenceStore preferences;
    platform::MemoryCredentialStore credentials;
    std::unique_ptr<TestGame> game;
    std::unique_ptr<app::LocalAccountPicker> picker;     // ends before the game's engine
    std::unique_ptr<app::LocalVideoScreen> videoScreen;  // the same
    std::unique_ptr<TestGame::VirtualLoop> loop;

    void stop() {
      loop.reset();
      videoScreen.reset();
      picker.reset();
      game.reset();
    }
    [[nodiscard]] game::PlayerState& player() const { return *game->game().playerState(); }
    [[nodiscard]] game::RoundScene* round() const {
      return dynamic_cast<game::RoundScene*>(
          game->engine().scenes().find(std::string(game::scene_names::kRound)));
    }
  };

  Device& device(bool draws = false) {
    devices_.push_back(std::make_unique<Device>());
    start(*devices_.back(), draws);
    return *devices_.back();
  }
  void start(Device& d, bool draws) {
    game::GameSettings s;
    s.server = game::ServerAddress{"127.0.0.1", server_->wsPort(), false};
    s.fileStore = game::FileStore{server_->fileStoreUrl(), server_->httpPort()};
    TestGame::Options o{.draws = draws,
                        .settings = std::move(s),
                        .preferences = &d.preferences,
                        .network = deviceNetwork_ != nullptr ? deviceNetwork_ : &network_,
                        .credentials = &d.credentials,
                        .eachFrame = [this] { server_->poll(); },
                        .realPace = !options_.virtualTime,
                        .unpacedPollMs = options_.virtualFramePollMs};
    if (options_.localSignIn) o.localSignIn = server_->issueLocalAccounts();
    // As on the desktop with the local server, the rewarded videos are the plainly labelled stand-in.
    o.localVideo = true;
    d.game = std::make_unique<TestGame>(std::move(o));
    d.videoScreen = std::make_unique<app::LocalVideoScreen>(d.game->engine());
    d.game->videoScreen = d.videoScreen->screen();
    if (options_.localSignIn) {
      d.picker = std::make_unique<app::LocalAccountPicker>(d.game->engine(), "Offered by the test's server");
      d.game->accountPicker = d.picker->picker();
    }
    d.loop = std::make_unique<TestGame::VirtualLoop>(*d.game);
  }
  void restart(Device& d, bool draws = false) {
    d.stop();
    start(d, draws);
  }

  // Runs a script on one device while every device runs, a frame each in turn.
  void play(Device& who, const std::string& script) {
    std::ostringstream out;
    std::string why;
    const bool ran = runScript(
        who, script,
        [&who](const Bitmap& shot, const std::string& file) {
          return who.game->images().writePng(shot, std::filesystem::path(VARNOLO_SHOTS_DIR) / file);
        },
        out, why);
    // What `dump` printed, for whoever reads the log.
    std::cout << out.str();
    ASSERT_TRUE(ran) << why;
  }
  // Lets every device run until `done` holds or `seconds` pass.
  bool runUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds * 1000; t += engine::Engine::kFrameMs) {
      if (done()) return true;
      step(engine::Engine::kFrameMs);
    }
    return done();
  }

  // Moves every device and the server's virtual clock on by `seconds` in half-second steps, without waiting
  // for real time: for a countdown of minutes. Needs `virtualServerClock`.
  void fastForward(double seconds) {
    ASSERT_TRUE(options_.virtualServerClock) << "the server's rounds would not keep pace";
    constexpr double kStepMs = 500;
    for (double t = 0; t < seconds * 1000; t += kStepMs) {
      virtualClock_.advance(kStepMs);
      for (auto& d : devices_) {
        if (d->game) d->game->fastForward(kStepMs, kStepMs);
      }
    }
  }

  // Moves the server's clock and every device's on by `ms` at once, with no frame in between: phones asleep
  // in a pocket, whose loops stop while the world goes on. Needs `virtualServerClock`.
  void sleepAll(double ms) {
    ASSERT_TRUE(options_.virtualServerClock) << "the server's clock would not move";
    virtualClock_.advance(ms);
    for (auto& d : devices_) {
      if (d->game) d->game->clock_.advance(ms);
    }
  }

  [[nodiscard]] server::LocalServer& server() const { return *server_; }

  // The loopback network the devices use unless `useNetwork` names another (one that wraps it, say).
  [[nodiscard]] platform::Network& journeyNetwork() { return network_; }
  // Devices started from now on use `network`, which outlives them.
  void useNetwork(platform::Network& network) { deviceNetwork_ = &network; }
  // The time every device and the server share when `virtualServerClock` is on.
  [[nodiscard]] const platform::Clock& virtualClock() const { return virtualClock_; }
  // Runs after each frame of all the devices, for checks that watch every frame.
  std::function<void()> afterEachFrame;

  // Runs a script like `play`, but a failed step is only reported: for runs in which something is expected
  // to go wrong. False, with why in `why`, when a step failed.
  bool tryPlay(Device& who, const std::string& script, std::string& why) {
    std::ostringstream ignored;
    return runScript(
        who, script, [](const Bitmap&, const std::string&) { return true; }, ignored, why);
  }

  // The local accounts as the picker names them.
  static constexpr std::string_view kAda = "Local account: Ada (social network)";
  static constexpr std::string_view kBruno = "Local account: Bruno (social network)";
  static constexpr std::string_view kChiara = "Local account: Chiara (game services)";

  // From the menu's badge, through the picker, to the named account's check.
  static std::string signInFromBadge(std::string_view account, std::string_view button = "loginfbup") {
    return "wait Playup\nsleep 2500\ntap playerframemenu\nwait " + std::string(button) + "\ntap " +
           std::string(button) + "\nwait Sign in with a local account\ntap " + std::string(account) + "\n";
  }
  // Whether a round shows its hints with more than 10 s left, so that a guess typed now still counts.
  static bool guessing(Device& who) {
    auto* scene = who.round();
    return scene != nullptr && scene->screen() != nullptr && scene->screen()->hintBar().exists() &&
           scene->roundSecondsLeft().value_or(0) > 10;
  }
  // What the device shows, as the script driver sees it (each visible text and frame with its box).
  static std::vector<tools::VisibleItem> visibleItems(Device& who) {
    class NoLoop final : public tools::LoopDriver {
     public:
      void run(double) override {}
    };
    NoLoop loop;
    std::ostringstream ignored;
    return tools::ScriptDriver(who.game->engine(), loop, {}, ignored).visible();
  }
  // Whether something visible on the device carries the label.
  static bool shows(Device& who, std::string_view label) {
    const auto items = visibleItems(who);
    return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.label == label; });
  }
  // The taps that type `word` on the game's keyboard (upper-case letters and spaces).
  static std::string typing(const std::string& word) {
    std::string lines;
    for (char c : word) lines += c == ' ' ? "tap spaceup\n" : std::string("tap ") + c + "up\n";
    return lines;
  }
  // The user-name entry, once the check found no account.
  static std::string chooseName(const std::string& name) {
    return "wait chooseusernametxt\ntap textbox\ntype " + name + "\ntap okayup\n";
  }

 private:
  // Runs a script on `who` while every device and the server run; false, with why in `why`, when a step
  // failed. What the script prints goes to `out`, its screenshots to `writeShot`.
  bool runScript(Device& who, const std::string& script, tools::ScriptDriver::ShotWriter writeShot,
                 std::ostream& out, std::string& why) {
    std::ostringstream errors;
    AllDevices loop(*this, who);
    tools::ScriptDriver driver(who.game->engine(), loop, std::move(writeShot), out);
    std::istringstream in(script);
    const bool ran = driver.runAll(in, options_.folderPrefix, errors);
    why = errors.str();
    return ran;
  }
  static Options withVirtualTime(Options o) {
    if (o.virtualTime) o.virtualServerClock = true;
    return o;
  }
  void step(double ms) {
    if (options_.virtualServerClock) virtualClock_.advance(ms);
    for (auto& d : devices_) {
      if (d->game) d->game->advance(ms);
    }
    if (afterEachFrame) afterEachFrame();
  }
  class AllDevices final : public tools::LoopDriver {
   public:
    AllDevices(LocalServerJourney& journey, Device& who) : journey_(&journey), who_(&who) {}
    void run(double ms) override {
      for (double t = 0; t < ms; t += engine::Engine::kFrameMs) {
        journey_->step(std::min(engine::Engine::kFrameMs, ms - t));
      }
      // The script's screenshots are of its own device.
      if (who_->game) who_->game->makeCurrent();
    }

   private:
    LocalServerJourney* journey_;
    Device* who_;
  };

  Options options_;
  platform::desktop::DesktopNetwork network_;
  platform::SystemClock serverClock_;
  // Starts at the devices' own wall time, so that the server's timestamps mean the same on both sides.
  platform::ManualClock virtualClock_;
  platform::Random random_;
  std::filesystem::path serverData_;
  std::unique_ptr<server::LocalServer> server_;
  platform::Network* deviceNetwork_ = nullptr;
  std::vector<std::unique_ptr<Device>> devices_;
};

}  // namespace varnolo::testing
