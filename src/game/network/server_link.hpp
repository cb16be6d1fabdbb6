#pragma once

#include <memory>

#include "game/account/auth_handler.hpp"
#include "game/account/loading_network.hpp"
#include "game/network/connect_procedure.hpp"
#include "game/network/network_facade.hpp"
#include "protocol/client.hpp"
#include "protocol/request_ids.hpp"

namespace varnolo::game {

class Game;

// The game's whole way to its server, built once a network exists: the run's request ids, the network facade
// over the protocol client, the connect procedure and the loading scene's adapter. It attaches itself to the
// game when made and detaches when ended; the game must outlive it.
class ServerLink {
 public:
  // `makeClient` replaces the protocol client (tests give a fake one); empty: the game-server protocol.
  ServerLink(Game& game, platform::Network& network, platform::CredentialStore& credentials,
             protocol::ClientOptions server, NetworkFacade::ClientFactory makeClient = {});
  ServerLink(const ServerLink&) = delete;
  ServerLink& operator=(const ServerLink&) = delete;
  ~ServerLink();

  [[nodiscard]] NetworkFacade& facade() { return *facade_; }
  [[nodiscard]] ConnectProcedure& procedure() { return *procedure_; }
  // The sign-in coordinator, over the facade and the game's sign-in handlers.
  [[nodiscard]] AuthHandler& auth() { return *auth_; }

 private:
  Game* game_;
  std::unique_ptr<protocol::RequestIds> ids_;
  std::unique_ptr<NetworkFacade> facade_;
  std::unique_ptr<ConnectProcedure> procedure_;
  std::unique_ptr<FacadeLoadingNetwork> loading_;
  std::unique_ptr<AuthHandler> auth_;
};

}  // namespace varnolo::game
