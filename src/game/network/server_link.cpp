/*
 * Builds the network objects in dependency order and takes them down in reverse order of need. The
 * facade comes first because the sign-in handler, the connect procedure and the loading adapter
 * are all constructed over it. The game and the player state are then given raw pointers to these
 * objects, while the link keeps ownership. The destructor therefore withdraws those pointers
 * before it frees anything.
 */
#include "game/network/server_link.hpp"

#include "engine/engine.hpp"
#include "game/account/player_state.hpp"
#include "game/game.hpp"
#include "game/scene_names.hpp"

namespace varnolo::game {

ServerLink::ServerLink(Game& game, platform::Network& network, platform::CredentialStore& credentials,
                       protocol::ClientOptions server, NetworkFacade::ClientFactory makeClient)
    : game_(&game), ids_(protocol::makeRequestIds()) {
  auto& engine = game.engine();
  if (!makeClient) {
    // The factory keeps a raw pointer to the request ids, so `ids_` has to outlive the facade that
    // receives the factory.
    makeClient = [&network, &engine, ids = ids_.get(), &game](const protocol::ClientOptions& options) {
      return protocol::makeClient(
          protocol::ClientDevices{
              network, engine.scheduler(), engine.transitions(), *ids,
              [&game](std::string_view line) { game.logger().echo({std::string(line)}); }},
          options);
    };
  }
  // The start-up lines name each service of the link as it is made, after the game's own.
  const auto loaded = [&game](std::string_view key) {
    game.logger().echo({"Loaded class: ", std::string(key)});
  };
  facade_ = std::make_unique<NetworkFacade>(NetworkFacade::Devices{
      game, network, credentials, std::move(makeClient), std::move(server), game.playerState()});
  auth_ = std::make_unique<AuthHandler>(game, *facade_, game.facebookHandler(), game.googleHandler());
  loaded("AUTH_HANDLER");
  game.attachNetwork(facade_.get());
  game.attachServerLink(this);
  // Without a player state `procedure_` and `loading_` stay null, so procedure() may be called
  // only when one exists.
  if (PlayerState* state = game.playerState()) {
    procedure_ = std::make_unique<ConnectProcedure>(*facade_, *state);
    loaded("CONNECTION");
    state->setRequester([facade = facade_.get()](std::string_view route, nlohmann::json body,
                                                 std::function<void(const nlohmann::json&)> onReply) {
      facade->request(route, std::move(body), std::move(onReply));
    });
    loading_ = std::make_unique<FacadeLoadingNetwork>(*facade_, *procedure_);
    game.attachLoadingNetwork(loading_.get());
  } else {
    game.logger().echo({"WARNING : Class could not be loaded : ", "CONNECTION", "no SETGET_CLASS"});
  }
}

ServerLink::~ServerLink() {
  // The menu and the round talk to the server through this link: they end first.
  auto& scenes = game_->engine().scenes();
  for (const auto name : {scene_names::kRound, scene_names::kMainMenu}) scenes.removeScene(std::string(name));
  game_->attachLoadingNetwork(nullptr);
  // The requester captured the raw facade pointer, so it is replaced with an empty one while the
  // facade still exists.
  if (PlayerState* state = game_->playerState()) state->setRequester({});
  game_->attachNetwork(nullptr);
  game_->attachServerLink(nullptr);
  // The adapter was built from both the procedure and the facade, so it goes before them.
  loading_.reset();
  auth_.reset();
  procedure_.reset();
  facade_.reset();
}

}  // namespace varnolo::game
