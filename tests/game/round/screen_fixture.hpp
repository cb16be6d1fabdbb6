#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "game/game.hpp"
#include "game/network/network_fakes.hpp"
#include "game/network/routes.hpp"
#include "game/round/drawing_replayer.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game::testing {

// A screen's world: the whole game on the virtual clock, the network facade over a fake client that has
// joined (so requests go out and tests answer them), and the context a screen is made with.
struct ScreenFixture {
  explicit ScreenFixture(::varnolo::testing::TestGame::Options options = {}) : net(std::move(options)) {
    net.state.setLocalId("player-1");
    net.facade.connect();
    net.client().join({{"uid", "player-1"}, {"details", nlohmann::json::object()}});
    context = std::make_unique<ScreenContext>(
        ScreenContext{net.game.game(), net.game.engine(), *net.game.game().textures(), net.state, net.facade,
                      net.game.game().replayer(), net.game.game().audio(), net.game.game().analytics()});
  }

  void advance(double ms) { net.advance(ms); }
  [[nodiscard]] FakeClient& client() const { return net.client(); }
  [[nodiscard]] engine::Engine& engine() const { return net.game.engine(); }
  // The view that screens build into, on the stage.
  [[nodiscard]] engine::Group& stage() const { return net.game.engine().stage(); }

  NetworkFixture net;
  std::unique_ptr<ScreenContext> context;
};

}  // namespace varnolo::game::testing
