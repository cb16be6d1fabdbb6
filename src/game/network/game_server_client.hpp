#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/account/entry_records.hpp"
#include "protocol/client.hpp"

namespace varnolo::platform {
class CredentialStore;
}  // namespace varnolo::platform

namespace varnolo::game {

class Preferences;
enum class Platform;

using Reply = std::function<void(const nlohmann::json& body)>;

// The entry reply, read once. The secret it carries is stored by the client and is not part of the record.
struct EntryReply {
  std::optional<std::string> uid;
  // Read from `details` when that is a record; `hasDetails` tells a record that reads empty from none.
  std::optional<EntryDetails> details;
  bool hasDetails = false;
  // The server refused the entry: its `error`, as text when it is one, else its JSON text.
  std::optional<std::string> error;

  static EntryReply read(const nlohmann::json& reply);
};

// One listener set of the game server's events. An empty member drops its event.
struct NetworkListeners {
  std::function<void(const nlohmann::json& push)> onMessage;  // a push on the chat route, as it came
  std::function<void(const EntryReply& reply)> onJoinLobby;
  std::function<void()> onDisconnect;
  std::function<void()> onError;  // connecting failed before the connection opened
};

// The connection object for the game server: builds the protocol client, runs the entry exchange on every
// completed connection, keeps the player's server ids and writes the version and platform into every body.
class GameServerClient {
 public:
  struct Devices {
    Preferences& preferences;
    platform::CredentialStore& credentials;
    Platform platform;
    // Where the client's events go; the caller's set may change between events.
    std::function<const NetworkListeners&()> listeners;
    // Hears the id of every entry reply that carries one.
    std::function<void(const std::string& uid)> onLocalId;
  };

  // Takes the protocol client, registers its handlers and opens nothing.
  GameServerClient(Devices devices, std::unique_ptr<protocol::Client> client);
  GameServerClient(const GameServerClient&) = delete;
  GameServerClient& operator=(const GameServerClient&) = delete;
  ~GameServerClient();

  // Connects unless the socket is open.
  void connect();
  // The socket is open and an entry reply without `error` has arrived on this connection.
  [[nodiscard]] bool isConnected() const;
  // Write `v` and `plat` into `body` (made a record when it is not one) and send, whatever the connection.
  void request(std::string_view route, nlohmann::json& body, Reply reply);
  void notify(std::string_view route, nlohmann::json& body);
  // Kept for the next entry request; empty values are ignored. A secret the protected store refuses is kept
  // in memory for the run and stored at the next entry request that it takes.
  void setUid(const std::string& uid);
  void setSecId(const std::string& secret);
  [[nodiscard]] std::optional<std::string> storedUid() const;
  // Closes the connection; handlers stay.
  void destroy();
  // Closes, forgets the address, reports the disconnection once more and unregisters every handler.
  void clean();

 private:
  void enter();
  void onEntryReply(const nlohmann::json& body);
  void moveLegacySecret();
  // Hands `secret` to the protected store; one it refuses is kept here for the next try.
  void keepSecret(const std::string& secret);
  void writeVersion(nlohmann::json& body) const;

  Devices devices_;
  std::unique_ptr<protocol::Client> client_;
  // Replies that arrive after this object is gone are dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  bool inLobby_ = false;
  // The newest secret while the protected store has not taken it: sent with every entry request and offered
  // to the store again before each. Never written to the preferences.
  std::optional<std::string> unsavedSecret_;
};

}  // namespace varnolo::game
