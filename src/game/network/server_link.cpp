#include "game/network/server_link.hpp"

#include "engine/engine.hpp"
#include "game/account/player_state.hpp"
#include "game/game.hpp"

namespace varnolo::game {

ServerLink::ServerLink(Game& game, platform::Network& network, platform::CredentialStore& credentials,
                       protocol::ClientOptions server)
    : game_(&game), ids_(protocol::makeRequestIds()) {
  auto& engine = game.engine();
  auto makeClient = [&network, &engine, ids = ids_.get(), &game](const protocol::ClientOptions& options) {
    return protocol::makeClient(
        protocol::ClientDevices{network, engine.scheduler(), engine.transitions(), *ids,
                                [&game](std::string_view line) { game.logger().echo({std::string(line)}); }},
        options);
  };
  facade_ = std::make_unique<NetworkFacade>(NetworkFacade::Devices{
      game, network, credentials, std::move(makeClient), std::move(server), game.playerState()});
  game.attachNetwork(facade_.get());
  if (PlayerState* state = game.playerState()) {
    procedure_ = std::make_unique<ConnectProcedure>(*facade_, *state);
    state->setRequester([facade = facade_.get()](std::string_view route, nlohmann::json body,
                                                 std::function<void(const nlohmann::json&)> onReply) {
      facade->request(route, std::move(body), std::move(onReply));
    });
    loading_ = std::make_unique<FacadeLoadingNetwork>(*facade_, *procedure_);
    game.attachLoadingNetwork(loading_.get());
  }
}

ServerLink::~ServerLink() {
  game_->attachLoadingNetwork(nullptr);
  if (PlayerState* state = game_->playerState()) state->setRequester({});
  game_->attachNetwork(nullptr);
  loading_.reset();
  procedure_.reset();
  facade_.reset();
}

}  // namespace varnolo::game
