#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/client.hpp"
#include "protocol/socket.hpp"

namespace varnolo::protocol {

struct HostAddress {
  std::string host;
  std::uint16_t port = 0;
};

// Asks a gate server, over a connection of its own, which game server to connect to. The gate's handshake
// reply is not kept: no dictionary or heartbeat comes from it, and it gets no heartbeats.
class GateLookup {
 public:
  // Called once a lookup ends: with the address, or with nothing when the gate connection closed or failed
  // first.
  using Answer = std::function<void(std::optional<HostAddress>)>;

  GateLookup(platform::Network& network, engine::Scheduler& scheduler, engine::Transitions& transitions,
             const Echo& echo, std::string path);

  // One lookup at a time: a new one replaces the one under way. Always without TLS.
  void lookUp(const std::string& host, std::uint16_t port, Answer answer);
  // Ends a lookup under way; its answer is never given.
  void cancel();
  // Closes its connection; nothing is reported afterwards.
  void clean();

 private:
  void onOpen();
  void onFrame(std::string_view bytes, bool binary);
  void onEnded(std::string_view line);
  // Whether reading the frame goes on.
  bool readReply(std::string_view body);

  Echo echo_;
  std::string path_;
  Socket socket_;
  Answer answer_;
};

// The query the gate answers with the game server's address.
[[nodiscard]] std::string gateQueryPackage();

}  // namespace varnolo::protocol
