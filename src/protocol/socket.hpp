#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/time/scope.hpp"
#include "platform/network.hpp"
#include "protocol/client.hpp"

namespace varnolo::protocol {

// What a socket reports, always from the loop (a platform callback or a timer), never inside a call to it.
struct SocketEvents {
  std::function<void()> onOpen;
  std::function<void(std::string_view bytes, bool binary)> onMessage;
  std::function<void()> onClose;
  std::function<void(const std::string& reason)> onError;
};

// One platform WebSocket with the state the protocol reads: open, closed or failed. A close or error from the
// platform closes it before it is reported; closing it ourselves reports the close from the loop, as the
// platform would.
class Socket {
 public:
  struct Address {
    std::string host;
    std::uint16_t port = 0;
    bool secure = false;
    std::string path = "/";
    platform::TlsOptions tls;
  };

  Socket(platform::Network& network, engine::Scheduler& scheduler, engine::Transitions& transitions,
         Echo echo, SocketEvents events);

  // Does nothing while open. Otherwise starts a connection; one under way is discarded with its events.
  void connect(const Address& address);
  // One text frame of the bytes as given.
  void send(std::string_view bytes);
  void disconnect();
  // Closes, and nothing is reported afterwards.
  void clean();
  [[nodiscard]] bool open() const { return state_ == State::kOpen; }

 private:
  enum class State : std::uint8_t { kClosed, kOpen, kFailed };

  void closePlatform();

  platform::Network& network_;
  Echo echo_;
  SocketEvents events_;
  std::unique_ptr<platform::WebSocket> socket_;  // made by the first connect
  State state_ = State::kClosed;
  bool live_ = false;  // connecting or open on the platform
  bool cleaned_ = false;
  engine::Scope scope_;
  engine::TaskId closeReport_;
};

}  // namespace varnolo::protocol
