#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/text/fonts.hpp"
#include "game/game.hpp"
#include "game/network/server_link.hpp"
#include "platform/audio.hpp"
#include "platform/clock.hpp"
#include "platform/desktop/sdl_font_rasterizer.hpp"
#include "platform/desktop/sdl_image_codec.hpp"
#include "platform/desktop/sdl_window.hpp"
#include "platform/files.hpp"
#include "platform/random.hpp"
#include "platform/standin/local_rewarded_video.hpp"
#include "platform/standin/local_sign_in.hpp"
#include "platform/standin/memory_stores.hpp"
#include "platform/standin/null_graphics.hpp"
#include "platform/standin/recording_analytics.hpp"
#include "platform/standin/recording_system_ui.hpp"
#include "platform/standin/standin_push.hpp"
#include "platform/system_clock.hpp"
#include "script-driver/script_driver.hpp"
#include "support/listening_audio.hpp"

namespace varnolo::testing {

// A whole game in the test process, on a virtual clock, over the built resources, with every phone service a
// recording stand-in. With `draws` it draws through OpenGL ES into a hidden window, for screenshots;
// otherwise it draws nothing. Every error that reaches the loop is recorded, and the test fails on it unless
// it said it expects errors.
class TestGame {
 public:
  struct Options {
    bool draws = false;
    // The screen's pixels without `draws`, which fix the visible content area (wider or taller than the
    // design's on other shapes).
    Size screen{1920, 1080};
    game::GameSettings settings;
    std::uint64_t seed = 7;
    // A store that outlives the game, for what one run leaves to the next; the game's own when empty.
    platform::PreferenceStore* preferences = nullptr;
    // The notification the game is started from.
    std::optional<platform::Notification> launch;
    // With a network, the game links to the server its settings name, over that network.
    platform::Network* network = nullptr;
    platform::CredentialStore* credentials = nullptr;
    // Runs before each frame: a local server's poll, for instance.
    std::function<void()> eachFrame;
    // The phone's sign-in services; none by default, so that a sign-in fails cleanly.
    platform::SignInServices signIn{};
    // Sign-in through these local accounts (a local server's), as the desktop game has it with its local
    // server; `signIn` is then not used. The accounts are picked through `accountPicker`.
    std::optional<std::vector<platform::LocalAccount>> localSignIn;
    // The phone's advertising SDK; none by default, so that no video can be shown.
    platform::RewardedVideoSdk* ads = nullptr;
    // The advertising SDK played locally, as the desktop game has it with its local server; `ads` is then not
    // used. The videos play through `videoScreen`.
    bool localVideo = false;
    // Over a network each frame waits for its real time, so that socket events land between frames as they
    // would; without pacing a frame polls the sockets once and goes on, for long runs against a server whose
    // clock is virtual too (loopback replies then arrive a frame or two later in virtual time).
    bool realPace = true;
    // Without pacing, each frame still polls the sockets for at least this much real time, so that a loopback
    // reply lands in the frame after its request as it would in play (0: one poll a frame).
    double unpacedPollMs = 0;
  };

  explicit TestGame(Options options)
      : random_(options.seed),
        nullGraphics_(options.screen),
        push_(random_),
        network_(options.network),
        realPace_(options.realPace),
        unpacedPollMs_(options.unpacedPollMs),
        eachFrame_(std::move(options.eachFrame)) {
    directories_.resources = VARNOLO_RES_DIR;
    std::string folder = (std::filesystem::temp_directory_path() / "varnolo-test-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make a test folder");
    directories_.documents = folder;
    directories_.temporary = directories_.documents / "cache";
    std::filesystem::create_directories(directories_.temporary);
    platform::Graphics* graphics = &nullGraphics_;
    if (options.draws) {
      platform::desktop::SdlWindow::Options w;
      w.hidden = true;
      w.width = 1280;
      w.height = 720;
      window_ = platform::desktop::SdlWindow::open(w);
      graphics = &window_->graphics();
    }
    push_.setLaunchNotification(options.launch);
    fonts_ = std::make_unique<engine::Fonts>(rasterizer_, directories_.resources / "data" / "fonts");
    engine_ = std::make_unique<engine::Engine>(
        engine::EngineDevices{clock_, *graphics, images_, files_, directories_, fonts_.get()});
    if (options.localSignIn) {
      localSignIn_ = std::make_unique<platform::LocalSignIn>(
          *options.localSignIn,
          [this](const std::vector<platform::LocalAccount>& accounts, platform::AccountChoice answer) {
            if (accountPicker) accountPicker(accounts, std::move(answer));
          });
      options.signIn = localSignIn_->services();
    }
    if (options.localVideo) {
      localVideo_ = std::make_unique<platform::LocalRewardedVideo>([this](platform::VideoEnded ended) {
        if (videoScreen) videoScreen(std::move(ended));
      });
      options.ads = localVideo_.get();
    }
    game_ = std::make_unique<game::Game>(game::GameDevices{
        *engine_, audio_, options.preferences != nullptr ? *options.preferences : preferences_,
        options.credentials != nullptr ? *options.credentials : credentials_, push_, systemUi_, random_,
        game::AnalyticsServices{&firebase_, &facebook_, &flurry_}, std::move(options.settings),
        [this](std::string_view line) { console.emplace_back(line); }, options.signIn, options.ads});
    if (network_ != nullptr && game_->settings().server) {
      const auto& server = *game_->settings().server;
      link_ = std::make_unique<game::ServerLink>(
          *game_, *network_, options.credentials != nullptr ? *options.credentials : credentials_,
          protocol::ClientOptions{.host = server.host, .port = server.port, .secure = server.secure});
    }
    // Errors still reach the game's own recovery, and the test hears of them.
    engine_->setErrorListener([this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        errors.emplace_back(ex.what());
      } catch (...) {
        errors.emplace_back("unknown error");
      }
      game_->onError(e);
    });
  }
  TestGame(const TestGame&) = delete;
  TestGame& operator=(const TestGame&) = delete;
  ~TestGame() {
    if (!expectErrors) {
      for (const auto& e : errors) ADD_FAILURE() << "unexpected error in the loop: " << e;
    }
    link_.reset();
    game_.reset();
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(directories_.documents, ec);
  }

  // Over a real network the game's clock keeps pace with the real one, since the sockets take real time: each
  // frame polls the sockets until its real time has passed, so their events land between frames as in the
  // game.
  void advance(double ms) {
    makeCurrent();
    engine_->runReporting([this] { push_.poll(); });
    pollStandIns();
    if (network_ == nullptr && !eachFrame_) {
      if (!localSignIn_ && !localVideo_) {
        engine_->advance(ms, clock_);
        return;
      }
      for (double done = 0; done < ms; done += engine::Engine::kFrameMs) {
        engine_->advance(std::min(engine::Engine::kFrameMs, ms - done), clock_);
        pollStandIns();
      }
      return;
    }
    for (double done = 0; done < ms; done += engine::Engine::kFrameMs) {
      const double step = std::min(engine::Engine::kFrameMs, ms - done);
      const double until = realClock_.monotonicMs() + (realPace_ ? step : unpacedPollMs_);
      do {
        pollServices();
      } while (realClock_.monotonicMs() < until);
      engine_->advance(step, clock_);
    }
  }
  // Moves the virtual clock on by `ms` in long steps without waiting for real time, the sockets polled
  // between the steps: for waits of minutes in which the game only counts down.
  void fastForward(double ms, double stepMs) {
    makeCurrent();
    for (double done = 0; done < ms; done += stepMs) {
      engine_->runReporting([this] { push_.poll(); });
      pollServices();
      engine_->advance(std::min(stepMs, ms - done), clock_);
    }
  }
  // With `draws`, this game's window becomes the one drawn into (games side by side each have their own).
  void makeCurrent() {
    if (window_) window_->makeCurrent();
  }
  [[nodiscard]] game::ServerLink* link() const { return link_.get(); }
  // The local sign-in stand-ins when the options asked for them; null otherwise.
  [[nodiscard]] platform::LocalSignIn* localSignIn() const { return localSignIn_.get(); }
  // The local advertising SDK when the options asked for it; null otherwise.
  [[nodiscard]] platform::LocalRewardedVideo* localVideo() const { return localVideo_.get(); }
  void pollStandIns() {
    if (localSignIn_) engine_->runReporting([this] { localSignIn_->poll(); });
    if (localVideo_) engine_->runReporting([this] { localVideo_->poll(); });
  }
  // The network, the frame's own work (a local server's poll) and the stand-ins, as the desktop game polls
  // its services: what their callbacks throw reaches the engine's error listener.
  void pollServices() {
    if (eachFrame_) engine_->runReporting(eachFrame_);
    if (network_ != nullptr) engine_->runReporting([this] { network_->poll(); });
    pollStandIns();
  }
  [[nodiscard]] engine::Engine& engine() const { return *engine_; }
  [[nodiscard]] game::Game& game() const { return *game_; }
  [[nodiscard]] platform::ImageCodec& images() { return images_; }

  // Runs script lines on the virtual clock through the same driver as varnolo-script.
  class VirtualLoop final : public tools::LoopDriver {
   public:
    explicit VirtualLoop(TestGame& game) : game_(&game) {}
    void run(double ms) override { game_->advance(ms); }

   private:
    TestGame* game_;
  };

  platform::ManualClock clock_;
  platform::SystemClock realClock_;
  platform::Random random_;
  platform::Directories directories_;
  platform::DiskFileSystem files_;
  platform::NullGraphics nullGraphics_;
  std::unique_ptr<platform::desktop::SdlWindow> window_;
  platform::desktop::SdlImageCodec images_;
  platform::desktop::SdlFontRasterizer rasterizer_;
  std::unique_ptr<engine::Fonts> fonts_;
  ListeningAudio audio_;
  platform::MemoryPreferenceStore preferences_;
  platform::MemoryCredentialStore credentials_;
  platform::StandinPush push_;
  platform::RecordingSystemUi systemUi_;
  platform::RecordingAnalytics firebase_{"firebase"};
  platform::RecordingAnalytics facebook_{"facebook"};
  platform::RecordingAnalytics flurry_{"flurry"};
  // Shows the local accounts to the player (e.g. an app::LocalAccountPicker's `picker()`); a test may set it
  // at any time. Without one, a sign-in waits for ever, as a player who looks away.
  platform::AccountPicker accountPicker;
  std::unique_ptr<platform::LocalSignIn> localSignIn_;  // outlives the game, which holds its services
  // Plays a stand-in video to the player (e.g. an app::LocalVideoScreen's `screen()`); a test may set it at
  // any time. Without one, a video plays until the player looks back, which is never.
  platform::VideoScreen videoScreen;
  std::unique_ptr<platform::LocalRewardedVideo> localVideo_;  // outlives the game, which holds it
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::Game> game_;
  platform::Network* network_;
  bool realPace_;
  double unpacedPollMs_;
  std::function<void()> eachFrame_;
  std::unique_ptr<game::ServerLink> link_;
  std::vector<std::string> errors;
  std::vector<std::string> console;
  bool expectErrors = false;
};

}  // namespace varnolo::testing
