#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/network.hpp"

namespace varnolo::engine {
class Scheduler;
class Transitions;
}  // namespace varnolo::engine

namespace varnolo::protocol {

// Connection event codes that listeners hear; pushes arrive under their route ("onChat").
inline constexpr std::string_view kOnConnect = "onc";
inline constexpr std::string_view kOnDisconnect = "odis";
inline constexpr std::string_view kOnError = "err";

struct ClientOptions {
  std::string host;
  std::uint16_t port = 0;
  bool secure = false;
  bool useGate = true;      // ask the gate for the connector first
  bool autoConnect = true;  // reconnect by itself after an open connection is lost
  std::string path = "/";
  platform::TlsOptions tls;
};

// What a listener hears: a connection event with the connection handler's record (its `msg` carries the
// event's payload), or a push with its decoded body.
struct ClientEvent {
  std::string name;
  nlohmann::json data;
};
using Listener = std::function<void(const ClientEvent&)>;
using Reply = std::function<void(const nlohmann::json& body)>;

// Request ids for the whole run, shared by every client object: "1" to "126" in turn, passing over ids whose
// replies are still awaited (protocol/request_ids.hpp).
class RequestIds;

// Where diagnostic lines go (the logger's echo).
using Echo = std::function<void(std::string_view line)>;

// What the client runs on; all outlive it.
struct ClientDevices {
  platform::Network& network;
  engine::Scheduler& scheduler;
  engine::Transitions& transitions;
  RequestIds& ids;
  Echo echo;
};

// The game-server protocol client: handshake, heartbeat, request ids, route dictionary, the protobuf variant,
// the gate lookup and its own reconnection, over one WebSocket.
class Client {
 public:
  virtual ~Client() = default;
  virtual void connect() = 0;
  virtual void disconnect() = 0;
  // The socket is open (from its opening on, before the handshake completes).
  [[nodiscard]] virtual bool isConnected() const = 0;
  // Sent only while connected; otherwise a line is printed and nothing is sent (the id is used up in the
  // sequence but free again). A reply runs at most once; the replies of a lost connection never run. The
  // client may be cleaned or destroyed from inside its replies and listeners.
  virtual void request(const std::string& route, const nlohmann::json& body, Reply reply) = 0;
  virtual void notify(const std::string& route, const nlohmann::json& body) = 0;
  // One listener a name; registering again replaces it.
  virtual void on(const std::string& name, Listener listener) = 0;
  virtual void off(const std::string& name) = 0;
  // Disconnects, forgets the address, tells its own listeners "odis" and drops them.
  virtual void clean() = 0;
};

[[nodiscard]] std::unique_ptr<RequestIds> makeRequestIds();
[[nodiscard]] std::unique_ptr<Client> makeClient(ClientDevices devices, ClientOptions options);

}  // namespace varnolo::protocol
