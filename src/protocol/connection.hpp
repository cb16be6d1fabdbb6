#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/client.hpp"
#include "protocol/handshake.hpp"
#include "protocol/heartbeat.hpp"
#include "protocol/reconnection_pacer.hpp"
#include "protocol/route_dictionary.hpp"
#include "protocol/transport.hpp"

namespace varnolo::protocol {

// What a connection tells its client. Each gets the event's payload.
struct ConnectionEvents {
  std::function<void(const nlohmann::json& msg)> onConnect;     // the server accepted the handshake
  std::function<void(const nlohmann::json& msg)> onClose;       // an open connection closed
  std::function<void(const nlohmann::json& msg)> onDisconnect;  // an open connection failed
  std::function<void(const nlohmann::json& msg)> onError;       // no connection opened, or no host
  std::function<void(std::string_view body)> onData;            // the body of a data package
};

// Where to connect; what is absent is taken from the last connection.
struct ConnectTarget {
  std::optional<std::string> host;
  std::optional<std::uint16_t> port;
  std::optional<bool> secure;
  bool useGate = false;
  std::optional<bool> autoConnect;
};

// One client's connection: its state, the handshake, the heartbeat and the paced automatic reconnection.
// The state is none until a socket first opens, then open or closed.
class Connection {
 public:
  enum class State : std::uint8_t { kNone, kOpen, kClosed };

  Connection(ClientDevices devices, std::string path, platform::TlsOptions tls, ConnectionEvents events);

  void connect(const ConnectTarget& target);
  // Only while open; otherwise a line is printed and nothing is sent.
  void send(std::string_view package);
  // Forgets the address and closes; the close is then reported as any other.
  void disconnect();
  // Closes, forgets everything it learnt and reports nothing more.
  void clean();

  [[nodiscard]] State state() const { return state_; }
  [[nodiscard]] const RouteDictionary& dictionary() const { return dictionary_; }
  [[nodiscard]] const Heartbeat& heartbeat() const { return heartbeat_; }

 private:
  [[nodiscard]] std::unique_ptr<Transport> makeTransport();
  void sendBytes(std::string_view bytes);
  void onOpen(const HostAddress& address);
  void onFrame(std::string_view bytes, bool binary);
  void onClosed();
  void fail(const nlohmann::json& msg);
  void onHandshake(std::string_view body);
  void closeTransport();
  void scheduleReconnect();
  // Runs one event of the client; false when the client was cleaned or destroyed meanwhile.
  bool report(const std::function<void(const nlohmann::json&)>& event, const nlohmann::json& msg);
  [[nodiscard]] bool silenced() const { return silenced_; }

  ClientDevices devices_;
  std::string path_;
  platform::TlsOptions tls_;
  ConnectionEvents events_;
  State state_ = State::kNone;
  std::optional<std::string> connectedHost_;
  std::optional<std::uint16_t> connectedPort_;
  bool secure_ = false;
  bool autoConnect_ = true;
  bool silenced_ = false;
  RouteDictionary dictionary_;
  Handshake handshake_;
  Heartbeat heartbeat_;
  ReconnectionPacer pacer_;
  std::unique_ptr<Transport> transport_;
  // Tells a running callback whether this object outlived it.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace varnolo::protocol
