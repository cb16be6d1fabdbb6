/*
 * Builds the world the menu tests run in: the screen fixture's engine and fake server, a recording
 * audio output and factories for the menu and round scenes. A test sets the player's state, calls
 * enter(), then answers the server, finishes connects or answers sign-ins by hand, so the order of
 * replies is its own choice. Connects and sign-ins wait in lists until the test takes them up.
 */
#pragma once

#include <gtest/gtest.h>

#include <any>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/foundation/audio_manager.hpp"
#include "game/menu/main_menu_scene.hpp"
#include "game/round/screen_fixture.hpp"
#include "game/scene_names.hpp"
#include "platform/audio.hpp"
#include "support/listening_audio.hpp"

namespace varnolo::game::testing {

using varnolo::testing::ListeningAudio;

// The menu over a joined fake server, with a stand-in round scene and a connect procedure that waits until
// the test finishes it.
struct MenuFixture {
  // The scene factories capture this, so the fixture has to stay where it was constructed.
  explicit MenuFixture(::varnolo::testing::TestGame::Options options = {})
      : screen(std::move(options)), audio(listening, VARNOLO_RES_DIR) {
    // A copy of the screen's context, so that the audio pointer can be set without touching the
    // original.
    context = std::make_unique<ScreenContext>(*screen.context);
    context->audio = &audio;
    auto& scenes = screen.engine().scenes();
    scenes.add(std::string(scene_names::kMainMenu), [this] {
      auto scene = std::make_unique<MainMenuScene>(
          *context, [this](std::function<void()> done) { connects.push_back(std::move(done)); },
          [this](AuthHandler::CheckResult result, AuthHandler::Failure failure) {
            signIns.push_back({std::move(result), std::move(failure)});
          });
      // Remembered before ownership passes to the caller; menu doesn't keep the scene alive.
      menu = scene.get();
      return scene;
    });
    scenes.add(std::string(scene_names::kRound), [this] {
      ++roundsMade;
      return std::make_unique<engine::Scene>();
    });
  }

  void enter(std::any params = {}) {
    screen.engine().scenes().gotoScene(std::string(scene_names::kMainMenu), std::move(params));
  }
  // Finishes the oldest connect run the menu started.
  void finishConnect() {
    ASSERT_FALSE(connects.empty());
    // Moved out and erased before the call, so that a callback which starts another connect can
    // append to the list safely.
    auto done = std::move(connects.front());
    connects.erase(connects.begin());
    done();
  }
  void advance(double ms) { screen.advance(ms); }
  [[nodiscard]] FakeClient& client() const { return screen.client(); }
  [[nodiscard]] FakeNetwork& network() { return screen.net.network; }
  [[nodiscard]] PlayerState& player() { return screen.net.state; }
  [[nodiscard]] Game& game() const { return screen.net.game.game(); }
  [[nodiscard]] Preferences& preferences() const { return game().preferences(); }
  [[nodiscard]] const std::deque<platform::RecordingAnalytics::Event>& events() const {
    return screen.net.game.firebase_.events();
  }
  // Counts from the fixture's construction on, so events logged while entering the menu are
  // included.
  [[nodiscard]] int logged(std::string_view name) const {
    return static_cast<int>(
        std::count_if(events().begin(), events().end(), [&](const auto& e) { return e.name == name; }));
  }
  void push(const nlohmann::json& body) { client().emit(std::string(routes::kChatPush), body); }
  // A press and release at the middle of `object`, through the touch router.
  void tap(const engine::DisplayObject& object) {
    const Rect box = object.contentBounds();
    const Vec2 at{box.x + box.width / 2, box.y + box.height / 2};
    screen.engine().touches().touch(engine::TouchEvent::Phase::Began, at);
    screen.engine().touches().touch(engine::TouchEvent::Phase::Ended, at);
  }

  // Declaration order matters: audio is built from listening, and context points to audio and is
  // therefore destroyed before it.
  ScreenFixture screen;
  ListeningAudio listening;
  AudioManager audio;
  std::unique_ptr<ScreenContext> context;
  // Null until the menu scene is first made, and not reset when that scene is removed, so use it
  // only while the scene exists.
  MainMenuScene* menu = nullptr;
  std::vector<std::function<void()>> connects;
  // The social sign-ins the menu asked for, each waiting for the test to answer it.
  struct SignIn {
    AuthHandler::CheckResult result;
    AuthHandler::Failure failure;
  };
  std::vector<SignIn> signIns;
  int roundsMade = 0;
};

}  // namespace varnolo::game::testing
