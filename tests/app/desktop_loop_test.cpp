#include <gtest/gtest.h>

#include <stdlib.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/desktop_game.hpp"
#include "app/game_loop.hpp"
#include "game/foundation/task_queue.hpp"
#include "game/network/file_store.hpp"
#include "game/network/network_facade.hpp"
#include "game/round/round_scene.hpp"
#include "game/scene_names.hpp"
#include "platform/system_clock.hpp"
#include "script-driver/script_driver.hpp"

namespace varnolo::app {
namespace {

// The game as `varnolo` runs it: the desktop game with its own local server, in the desktop loop on the wall
// clock, its services polled by the loop. Every error that reaches the engine is recorded and still goes to
// the game's recovery; the test fails on any it did not provoke.
class DesktopLoopTest : public ::testing::Test {
 protected:
  DesktopLoopTest() {
    std::string folder = (std::filesystem::temp_directory_path() / "varnolo-desktop-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make a folder");
    dataDir_ = folder;
    ProgramOptions options;
    options.dataDir = dataDir_;
    options.hiddenWindow = true;
    game_ = std::make_unique<DesktopGame>(options, clock_);
    loop_ = std::make_unique<GameLoop>(game_->window(), game_->engine(), clock_,
                                       [game = game_.get()] { game->pollServices(); });
    game_->engine().setErrorListener([this](std::exception_ptr e) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& ex) {
        errors.emplace_back(ex.what());
      }
      game_->game().onError(e);
    });
  }
  ~DesktopLoopTest() override {
    loop_.reset();
    game_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  [[nodiscard]] std::string scene() const { return game_->engine().scenes().currentName(); }
  [[nodiscard]] game::NetworkFacade& facade() const { return game_->serverLink().facade(); }
  [[nodiscard]] game::TaskQueue& tasks() const { return *game_->game().tasks(); }

  bool runUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds * 1000; t += engine::Engine::kFrameMs) {
      if (done()) return true;
      loop_->runFor(engine::Engine::kFrameMs);
    }
    return done();
  }
  void play(const std::string& script) {
    class RealTime final : public tools::LoopDriver {
     public:
      explicit RealTime(GameLoop& loop) : loop_(&loop) {}
      void run(double ms) override { loop_->runFor(ms); }

     private:
      GameLoop* loop_;
    } realTime(*loop_);
    std::ostringstream out;
    std::ostringstream why;
    tools::ScriptDriver driver(game_->engine(), realTime, {}, out);
    std::istringstream in(script);
    ASSERT_TRUE(driver.runAll(in, "desktop", why)) << why.str();
  }
  // From the menu into the round, until the round's own pushes have counted its time down.
  void playARound() {
    play("wait Playup\nsleep 800\ntap Playup\nwait timerbase\n");
    auto* round = dynamic_cast<game::RoundScene*>(
        game_->engine().scenes().find(std::string(game::scene_names::kRound)));
    ASSERT_NE(round, nullptr);
    ASSERT_TRUE(runUntil([&] { return round->roundSecondsLeft().has_value(); }, 10));
    const double first = *round->roundSecondsLeft();
    EXPECT_TRUE(runUntil([&] { return round->roundSecondsLeft() != first; }, 5)) << "no push after the join";
  }
  // The recovery shows the loading scene, which connects again and leads back to the menu.
  void expectTheLoadingSceneThenTheMenu() {
    EXPECT_TRUE(runUntil([&] { return scene() == game::scene_names::kLoading; }, 2));
    EXPECT_EQ(game_->engine().scenes().find(std::string(game::scene_names::kRound)), nullptr);
    EXPECT_TRUE(runUntil([&] { return scene() == game::scene_names::kMainMenu; }, 20));
  }

  std::vector<std::string> errors;
  std::filesystem::path dataDir_;
  platform::SystemClock clock_;
  std::unique_ptr<DesktopGame> game_;
  std::unique_ptr<GameLoop> loop_;
};

TEST_F(DesktopLoopTest, APushHandlerAndADownloadThatThrowStartTheGameAgainAndTheNextRoundPlays) {
  ASSERT_TRUE(runUntil([&] { return scene() == game::scene_names::kMainMenu; }, 20));
  playARound();

  // A friend change handled in the round that throws before its done: the push comes from the socket's poll.
  int pushes = 0;
  facade().setCallbacks({.onMessage = [&](const nlohmann::json&) {
    ++pushes;
    tasks().execute([](const game::TaskQueue::Done&) { throw std::runtime_error("push handler"); });
  }});
  ASSERT_TRUE(runUntil([&] { return pushes > 0; }, 5));
  EXPECT_EQ(pushes, 1) << "the recovery silences the listeners";
  expectTheLoadingSceneThenTheMenu();
  EXPECT_FALSE(tasks().running()) << "the task that threw would hold every later task back";
  bool ranLater = false;
  tasks().execute([&](const game::TaskQueue::Done& done) {
    ranLater = true;
    done();
  });
  EXPECT_TRUE(ranLater);

  // A download whose completion throws, from the HTTP poll.
  auto scope = game_->engine().makeScope();
  bool downloaded = false;
  facade().download(
      *scope, game::fileStoreUrl(game_->game().settings().fileStore, game::NetworkFacade::kProbeFilePath),
      "probe.txt", [&](std::size_t) {
        downloaded = true;
        throw std::runtime_error("download completion");
      });
  ASSERT_TRUE(runUntil([&] { return downloaded; }, 5));
  expectTheLoadingSceneThenTheMenu();

  playARound();
  EXPECT_EQ(errors, (std::vector<std::string>{"push handler", "download completion"}));
}

}  // namespace
}  // namespace varnolo::app
