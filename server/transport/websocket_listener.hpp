#pragma once

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace varnolo::server {

using SessionId = std::uint64_t;

// Accepts WebSocket connections, one session each, and reports them; all of it runs in the io_context's
// handlers. A connection that breaks the WebSocket rules is closed and reported closed.
class WebSocketListener {
 public:
  // A client message larger than this is a fault; the protocol's largest package is a little over 2 MiB.
  static constexpr std::size_t kMaxMessageBytes = std::size_t{4} << 20;

  struct Events {
    std::function<void(SessionId)> opened;
    // A text or binary message, whole.
    std::function<void(SessionId, std::string_view message)> message;
    // The last event of a session, also after `close`.
    std::function<void(SessionId)> closed;
  };

  WebSocketListener(boost::asio::io_context& io, const std::string& host, std::uint16_t port, Events events);
  WebSocketListener(const WebSocketListener&) = delete;
  WebSocketListener& operator=(const WebSocketListener&) = delete;
  // Stops accepting and drops every connection; no event follows.
  ~WebSocketListener();

  [[nodiscard]] std::uint16_t port() const;
  // Sends one binary message; nothing for a session that has ended.
  void sendBinary(SessionId session, std::string payload);
  // Sends what is queued, then a close frame, and ends the connection.
  void close(SessionId session);

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace varnolo::server
