#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/time/scheduler.hpp"
#include "game/network/game_server_client.hpp"
#include "game/network/network_link.hpp"
#include "platform/network.hpp"
#include "protocol/client.hpp"

namespace varnolo::engine {
class Scope;
}  // namespace varnolo::engine

namespace varnolo::platform {
class CredentialStore;
}  // namespace varnolo::platform

namespace varnolo::game {

class Game;
class PlayerState;

// What the reconnecting listener set tells its owner. Every member is optional.
struct ReconnectListeners {
  std::function<void(const EntryReply& reply)> onJoin;
  std::function<void()> onTrouble;                          // an error or a lost connection, at once
  std::function<void(const std::string& status)> onStatus;  // one of the status texts below
};

// The options of the update message; absent members take the message's own texts.
struct UpdateMessage {
  std::optional<std::string> title;
  std::optional<std::string> text;
  bool noClose = false;  // no close button, and its button ends the game after opening the store page
};

// The one object through which screens and services talk to the game server and the file store. It keeps one
// listener set at a time, sends only while connected, reconnects through its default set, fetches files into
// the temporary directory and shows the network's three system messages. Nothing it does waits: every answer
// comes later, from the loop.
class NetworkFacade final : public NetworkLink {
 public:
  // The reconnecting set's pacing.
  static constexpr double kErrorRetryMs = 2000;
  static constexpr double kDisconnectRetryMs = 3000;
  static constexpr double kReconnectTimeoutMs = 15000;
  // A probe that fails inside the reconnecting set is tried again after this long.
  static constexpr double kProbeRetryMs = 1000;
  // The probe never holds a frame; it gives up after this long.
  static constexpr long kProbeTimeoutMs = 800;

  static constexpr std::string_view kConnectingStatus = "Connecting to server...";
  static constexpr std::string_view kNoInternetStatus = "Not connected to Internet!";

  static constexpr std::string_view kDisconnectedTitle = "Disconnected!";
  static constexpr std::string_view kDisconnectedText = "Please check your internet connection";
  static constexpr std::string_view kMaintenanceTitle = "Under Maintenance!";
  static constexpr std::string_view kMaintenanceText = "Please Try Again After SomeTime";
  static constexpr std::string_view kUpdateTitle = "Update Available!";
  static constexpr std::string_view kUpdateText =
      "   There's a new version available for update. \n                     Please update the game. ";

  // The file store's paths, under its base address.
  static constexpr std::string_view kProbeFilePath = "aa/donotdelete.txt";

  using ClientFactory = std::function<std::unique_ptr<protocol::Client>(const protocol::ClientOptions&)>;

  // What the facade runs on; all of it outlives the facade.
  struct Devices {
    Game& game;  // clock, timers, preferences, settings, popup, system UI, logger, temporary directory
    platform::Network& network;
    platform::CredentialStore& credentials;
    // Builds a protocol client; called at construction and at every reset.
    ClientFactory makeClient;
    // The game server's address and TLS; the gate and the client's own reconnection are set by the facade.
    protocol::ClientOptions server;
    // Hears the local id of every entry reply that carries one; may be null.
    PlayerState* playerState = nullptr;
  };

  explicit NetworkFacade(Devices devices);
  NetworkFacade(const NetworkFacade&) = delete;
  NetworkFacade& operator=(const NetworkFacade&) = delete;
  ~NetworkFacade() override;

  // NetworkLink.
  [[nodiscard]] bool isConnected() const override;
  [[nodiscard]] std::string localPlayerId() const override;
  void send(std::string_view route, nlohmann::json body) override;
  void setEmptyCallbacks() override;

  // Only while connected: writes `v` and `plat` into `body` and sends it; otherwise nothing at all happens
  // (the body stays as it was and `reply` never runs). Callers guard `reply` with their own scope.
  void request(std::string_view route, nlohmann::json& body, Reply reply = {});
  void request(std::string_view route, nlohmann::json&& body, Reply reply = {});
  void notify(std::string_view route, nlohmann::json& body);
  void notify(std::string_view route, nlohmann::json&& body);

  // Replaces the whole active listener set; members left empty drop their events.
  void setCallbacks(NetworkListeners listeners);
  // The reconnecting set: joins go to `listeners.onJoin`; errors and lost connections are reported at once
  // and retried after kErrorRetryMs / kDisconnectRetryMs once the file store answers the probe; every
  // connection it starts is retried after kReconnectTimeoutMs without a join. With `connectNow` it connects
  // at once.
  void defaultCallbacks(bool connectNow, ReconnectListeners listeners = {});

  void connect();
  // Closes the connection; the close still reaches the active set, and the client may reconnect by itself.
  void disconnect();
  // The teardown: silences the set, cancels every reconnect timer, closes and forgets the client, builds a
  // new one. Nothing reconnects afterwards.
  void justDisconnect();
  // A new client; the active set stays.
  void reset();

  // Sign-in: only while connected.
  void isConnectedUser(nlohmann::json record, Reply reply);
  void auth(nlohmann::json record, Reply reply);
  // Kept for the next entry request; work while disconnected.
  void setUid(const std::string& uid);
  void setSecId(const std::string& secret);

  // Fetches `url` (http or https only; the no-picture texts never) into `fileName` of the temporary
  // directory. `done` gets the byte count after a status 200; any other end runs `failed`. Both run later,
  // never inside this call, and only while `scope` lives.
  void download(const engine::Scope& scope, const std::string& url, const std::string& fileName,
                std::function<void(std::size_t bytes)> done, std::function<void()> failed = {});
  // Extracts an archive of the temporary directory into it; `done` gets the first entry's name. A failure
  // calls nothing.
  void unzip(const std::string& archiveName, const std::function<void(const std::string& firstEntry)>& done);
  // The JSON value of the first line of a temporary file; nothing for a missing file, an empty line or no
  // JSON.
  [[nodiscard]] std::optional<nlohmann::json> readJsonForTextFile(const std::string& fileName) const;

  // Whether the file store's host takes a TCP connection; answered from the loop, only while `scope` lives.
  void probe(const engine::Scope& scope, std::function<void(bool reachable)> done);
  // The probe file over HTTP: any answer is success, only a transport error is failure.
  void probeFileStore(const engine::Scope& scope, std::function<void()> success,
                      std::function<void()> failure);

  // The three system messages; each tears the network down first.
  void showDisconnection();
  void showMaintenance();
  void showAppUpdateAvailable(const UpdateMessage& options = {});

  [[nodiscard]] Game& game() const { return *game_; }
  [[nodiscard]] platform::Network& network() const { return *network_; }

 private:
  void attachClient();
  void recon();
  void probeUntilReachable(const std::shared_ptr<ReconnectListeners>& statusHooks);
  [[nodiscard]] std::filesystem::path temporaryFile(const std::string& name) const;

  Game* game_;
  platform::Network* network_;
  platform::CredentialStore* credentials_;
  ClientFactory makeClient_;
  protocol::ClientOptions server_;
  PlayerState* playerState_;
  // The active set. Events read it when they arrive, so a set replaced during an event takes the next one.
  std::shared_ptr<NetworkListeners> listeners_;
  std::unique_ptr<GameServerClient> client_;
  // Clients replaced inside one of their own events, freed on the next turn.
  std::vector<std::unique_ptr<GameServerClient>> retired_;
  // The reconnecting set's timers and probes: a teardown resets it.
  std::unique_ptr<engine::Scope> reconnectScope_;
  std::shared_ptr<engine::TaskId> latestSlot_;
  engine::TaskId probeRetry_;
  // The newest probe loop; a probe of an older one answers nobody.
  std::uint64_t probeLoop_ = 0;
  // The facade's own work (late failures of refused downloads).
  std::unique_ptr<engine::Scope> scope_;
};

}  // namespace varnolo::game
