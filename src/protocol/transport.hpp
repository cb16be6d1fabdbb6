#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "protocol/gate_lookup.hpp"
#include "protocol/socket.hpp"

namespace varnolo::protocol {

// What the transport reports to its connection.
struct TransportEvents {
  // Carries the address connected to, after any gate lookup.
  std::function<void(const HostAddress& address)> onOpen;
  std::function<void(std::string_view bytes, bool binary)> onMessage;
  std::function<void()> onClose;
  // An empty reason when no host was found.
  std::function<void(const std::string& reason)> onError;
};

// The socket to the game server, found directly or through the gate.
class Transport {
 public:
  Transport(platform::Network& network, engine::Scheduler& scheduler, engine::Transitions& transitions,
            const Echo& echo, std::string path, platform::TlsOptions tls, TransportEvents events);

  // A lookup or connection under way is discarded first.
  void connect(const std::string& host, std::uint16_t port, bool secure, bool useGate);
  void send(std::string_view bytes) { socket_.send(bytes); }
  void disconnect() { socket_.disconnect(); }
  // Closes everything; nothing is reported afterwards.
  void clean();

 private:
  void connectToHost(const std::optional<HostAddress>& address, bool secure);

  Echo echo_;
  std::string path_;
  platform::TlsOptions tls_;
  TransportEvents events_;
  HostAddress address_;
  Socket socket_;
  GateLookup gate_;
};

}  // namespace varnolo::protocol
