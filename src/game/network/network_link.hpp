#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace varnolo::game {

// What the game's foundation asks of the link to the game server.
class NetworkLink {
 public:
  virtual ~NetworkLink() = default;
  // The socket is open and the entry reply has arrived.
  [[nodiscard]] virtual bool isConnected() const = 0;
  // The player's id as the server issued it.
  [[nodiscard]] virtual std::string localPlayerId() const = 0;
  // A request whose answer nobody waits for; dropped while not connected.
  virtual void send(std::string_view route, nlohmann::json body) = 0;
  // Silences every listener of pushed messages and connection events; the connection stays.
  virtual void setEmptyCallbacks() = 0;
};

}  // namespace varnolo::game
