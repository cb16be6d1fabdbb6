#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "game/account/facebook_manager.hpp"
#include "game/account/player_state.hpp"
#include "game/dialogs/pop_up.hpp"
#include "game/dialogs/sign_in_dialog.hpp"
#include "game/game.hpp"
#include "game/network/network_fakes.hpp"
#include "game/network/routes.hpp"
#include "game/network/server_link.hpp"
#include "game/screen_context.hpp"
#include "script-driver/script_driver.hpp"
#include "support/fake_sign_in.hpp"

namespace varnolo::game::testing {

// The whole game with its server link and sign-in coordinator over a fake client that has joined as a guest,
// scripted sign-in services, and the context a dialog is made with.
struct DialogFixture {
  static constexpr std::string_view kGuest = "guest-1";

  static ::varnolo::testing::TestGame::Options withSignIn(::varnolo::testing::TestGame::Options options,
                                                          ::varnolo::testing::FakeSocialSdk& social,
                                                          ::varnolo::testing::FakeGameServicesSdk& services) {
    options.signIn = {&social, &services, nullptr};
    return options;
  }

  explicit DialogFixture(::varnolo::testing::TestGame::Options options = {})
      : game(withSignIn(std::move(options), social, services)),
        link(game.game(), network, game.credentials_,
             protocol::ClientOptions{.host = "game.test", .port = 700},
             [this](const protocol::ClientOptions&) {
               auto c = std::make_unique<FakeClient>();
               clients.push_back(c.get());
               return c;
             }),
        context{game.game(),   game.engine(),          *game.game().textures(), *game.game().playerState(),
                link.facade(), game.game().replayer(), game.game().audio(),     game.game().analytics()} {
    player().setLocalId(std::string(kGuest));
    link.facade().connect();
    client().join({{"uid", kGuest}, {"details", nlohmann::json::object()}});
    services.loginSucceeds = true;
    services.code = "server-code";
  }

  [[nodiscard]] FakeClient& client() const { return *clients.back(); }
  [[nodiscard]] PlayerState& player() const { return *game.game().playerState(); }
  void advance(double ms) {
    game.advance(ms);
    services.poll();
    social.poll();
    game.advance(0);
  }
  [[nodiscard]] int logged(std::string_view name) const {
    const auto& events = game.firebase_.events();
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }));
  }
  // A press and release at the middle of `object`, through the touch router.
  void tap(const engine::DisplayObject& object) {
    const Rect box = object.contentBounds();
    const Vec2 at{box.x + box.width / 2, box.y + box.height / 2};
    game.engine().touches().touch(engine::TouchEvent::Phase::Began, at);
    game.engine().touches().touch(engine::TouchEvent::Phase::Ended, at);
  }
  template <class T>
  void tap(const engine::Handle<T>& object) {
    ASSERT_TRUE(object) << "nothing to tap";
    tap(*object.get());
  }
  // Taps the Google button and lets the game services and the account check's request go out.
  void signInWithGoogle(const PopUp& popUp) {
    ASSERT_NE(popUp.signInDialog(), nullptr);
    const auto before = client().sentOn(routes::kIsConnectedUser).size();
    tap(popUp.signInDialog()->controls().google);
    for (int i = 0; i < 40 && client().sentOn(routes::kIsConnectedUser).size() == before; ++i) advance(100);
    ASSERT_EQ(client().sentOn(routes::kIsConnectedUser).size(), before + 1);
  }

  // The same with the social-network button: the network's SDK starts, signs in and answers the profile
  // request with `graph`.
  void signInWithSocialNetwork(const PopUp& popUp, const nlohmann::json& graph) {
    ASSERT_NE(popUp.signInDialog(), nullptr);
    advance(FacebookManager::kStartDelayMs);
    social.loginToken = "social-token";
    social.requestReply = graph;
    const auto before = client().sentOn(routes::kIsConnectedUser).size();
    tap(popUp.signInDialog()->controls().facebook);
    for (int i = 0; i < 40 && client().sentOn(routes::kIsConnectedUser).size() == before; ++i) advance(100);
    ASSERT_EQ(client().sentOn(routes::kIsConnectedUser).size(), before + 1);
  }

  ::varnolo::testing::FakeSocialSdk social;
  ::varnolo::testing::FakeGameServicesSdk services;
  ::varnolo::testing::TestGame game;
  FakeNetwork network;
  std::vector<FakeClient*> clients;  // owned by the facade
  ServerLink link;
  ScreenContext context;
};

// An accepted sign-in reply for `uid` with the given profile members.
inline nlohmann::json authReply(const std::string& uid, nlohmann::json profile = nlohmann::json::object()) {
  return {{"uid", uid},
          {"secid", "secret-" + uid},
          {"details",
           {{"username", "Painter"},
            {"loginType", "g"},
            {"profile", std::move(profile)},
            {"friends", {{"friends", nlohmann::json::array({"f1"})}}},
            {"gift_heart", {{"heart_count", 4}, {"time", 0}}},
            {"progress", {{"link", "http://files.test/c.zip"}, {"currentChallenge", 3}}}}}};
}

}  // namespace varnolo::game::testing
