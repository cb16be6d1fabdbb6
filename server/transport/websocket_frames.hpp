#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnolo::server {

// WebSocket framing, the server's half, written here because Beast fails any text frame that is not valid
// UTF-8, and a client's text frames carry raw protocol bytes.
class WebSocketFrames {
 public:
  enum class Kind { Text, Binary, Close, Ping, Pong };
  struct Message {
    Kind kind;
    std::string payload;
  };
  enum class Fault { None, Protocol, TooLarge };

  explicit WebSocketFrames(std::size_t maxMessageBytes) : maxMessageBytes_(maxMessageBytes) {}

  // Adds received bytes.
  void feed(std::string_view bytes) { buffer_ += bytes; }
  // The next whole message (fragments joined; control frames as they come), or nothing until more bytes
  // arrive or after a fault.
  [[nodiscard]] std::optional<Message> next();
  [[nodiscard]] Fault fault() const { return fault_; }

  // A single unmasked frame, as a server sends it.
  [[nodiscard]] static std::string frame(Kind kind, std::string_view payload);
  // The value of the Sec-WebSocket-Accept header for a client's key.
  [[nodiscard]] static std::string acceptKey(std::string_view clientKey);

 private:
  std::size_t maxMessageBytes_;
  std::string buffer_;
  std::string fragments_;
  std::optional<Kind> fragmentKind_;
  Fault fault_ = Fault::None;
};

}  // namespace varnolo::server
