#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace varnolo::protocol {

// The kinds of message a data package carries.
enum class MessageType : std::uint8_t {
  kRequest = 0,
  kNotify = 1,
  kResponse = 2,
  kPush = 3,
};

[[nodiscard]] constexpr bool hasId(MessageType type) {
  return type == MessageType::kRequest || type == MessageType::kResponse;
}
[[nodiscard]] constexpr bool hasRoute(MessageType type) {
  return type == MessageType::kRequest || type == MessageType::kNotify || type == MessageType::kPush;
}

// A route compressed to its dictionary code; the wire holds codes up to 65535.
struct RouteCode {
  std::int64_t value = 0;
  friend constexpr bool operator==(RouteCode, RouteCode) = default;
};
inline constexpr std::int64_t kMaxRouteCode = 0xFFFF;
// A route text's length byte bounds it, measured after widening.
inline constexpr std::size_t kMaxRouteBytes = 0xFF;

// No route, a route text, or its code.
using Route = std::variant<std::monostate, std::string, RouteCode>;

struct OutgoingMessage {
  MessageType type = MessageType::kNotify;
  std::uint64_t id = 0;   // written only for requests and responses
  Route route;            // written only for requests, notifies and pushes
  std::string_view body;  // already encoded: widened JSON or protobuf bytes
};

// The bytes of a message, or why the encoder refused it (then `bytes` is empty).
struct EncodedMessage {
  std::string bytes;
  std::string_view error;
  [[nodiscard]] bool ok() const { return error.empty(); }
};
inline constexpr std::string_view kRouteTooLong = "route maxlength is overflow";
inline constexpr std::string_view kRouteCodeTooLarge = "route number is overflow";

[[nodiscard]] EncodedMessage encodeMessage(const OutgoingMessage& message);

// A received message. `type` is the three bits as read, so it may name no known kind. A route text is taken
// byte for byte; a response has no route. The body views the decoded bytes.
struct Message {
  std::uint64_t id = 0;
  std::uint8_t type = 0;
  bool compressRoute = false;
  Route route;
  std::string_view body;
};

// Nothing when the message ends inside its id or route, or its id does not fit 63 bits.
[[nodiscard]] std::optional<Message> decodeMessage(std::string_view bytes);

}  // namespace varnolo::protocol
