#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "game/account/player_state.hpp"
#include "game/game.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/network_fakes.hpp"
#include "game/network/routes.hpp"
#include "game/network/server_link.hpp"
#include "game/round/drawing_replayer.hpp"
#include "game/round/round_scene.hpp"
#include "game/scene_names.hpp"
#include "game/scene_params.hpp"
#include "support/stored_zip.hpp"

namespace varnolo::game::testing {

// The whole game with its server link over a fake client that has joined as "p1", ready to enter the round.
struct RoundFixture {
  static constexpr std::string_view kId = "p1";

  explicit RoundFixture(::varnolo::testing::TestGame::Options options = {})
      : game(std::move(options)),
        link(game.game(), network, game.credentials_,
             protocol::ClientOptions{.host = "game.test", .port = 700},
             [this](const protocol::ClientOptions&) {
               auto c = std::make_unique<FakeClient>();
               clients.push_back(c.get());
               return c;
             }) {
    state().setLocalId(std::string(kId));
    link.facade().connect();
    client().join({{"uid", kId}, {"details", nlohmann::json::object()}});
  }

  // Goes to the round scene and ends the loading scene, whose own connecting would get in the way.
  void enter(std::any params = {}) {
    auto& scenes = game.engine().scenes();
    scenes.gotoScene(std::string(scene_names::kRound), std::move(params));
    scenes.removeScene(std::string(scene_names::kLoading));
  }
  [[nodiscard]] RoundScene* scene() const {
    return dynamic_cast<RoundScene*>(game.engine().scenes().find(std::string(scene_names::kRound)));
  }
  [[nodiscard]] FakeClient& client() const { return *clients.back(); }
  [[nodiscard]] PlayerState& state() const { return *game.game().playerState(); }
  [[nodiscard]] DrawingReplayer& replayer() const { return game.game().replayer(); }
  void push(const nlohmann::json& body) { client().emit(std::string(routes::kChatPush), body); }
  void advance(double ms) { game.advance(ms); }

  // A drawing archive of `points` dots along a line.
  static std::string drawingZip(int points) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < points; ++i) list.push_back(std::to_string(100 + i) + ",300,0,0,0,6");
    return ::varnolo::testing::storedZip({{"drawing.txt", list.dump() + "\n"}});
  }

  // Joins a round still being guessed: the drawing's link, its download, then the two join replies.
  void joinGuessing(int counter = 0, const nlohmann::json& extra = nlohmann::json::object()) {
    client().answer(routes::kTakeDrawingData, {{"link", "http://files.test/d.zip"}, {"uid", kId}});
    network.answer("d.zip", 200, drawingZip(600));
    nlohmann::json other = {{"users", kId},
                            {"answerFile", "ICE CREAM"},
                            {"counter", counter},
                            {"hint", {{"cat", "Food"}, {"desc", "Cold and sweet"}, {"char", 5}}}};
    other.update(extra);
    client().answer(routes::kOtherUser, other);
    client().answer(routes::kGetGuessedArray, {{"guessedArray", nlohmann::json::array()}});
  }

  ::varnolo::testing::TestGame game;
  FakeNetwork network;
  std::vector<FakeClient*> clients;  // owned by the facade
  ServerLink link;
};

}  // namespace varnolo::game::testing
