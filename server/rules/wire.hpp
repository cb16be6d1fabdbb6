#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnolo::server {

// The game-server protocol as the server sees it. The two directions differ: a client's package carries its
// length in three 7-bit groups and its texts widened (each byte written as the UTF-8 form of the character of
// that number); a server's package carries a 24-bit length and its texts byte for byte. Byte strings are
// std::string.

enum class PackageType : std::uint8_t { Handshake = 1, HandshakeAck = 2, Heartbeat = 3, Data = 4, Kick = 5 };
enum class MessageType : std::uint8_t { Request = 0, Notify = 1, Response = 2, Push = 3 };

struct Package {
  PackageType type;
  std::string body;
};

// The largest body each direction's header can describe.
inline constexpr std::size_t kMaxClientBody = (std::size_t{1} << 21) - 1;
inline constexpr std::size_t kMaxServerBody = (std::size_t{1} << 24) - 1;

// The packages one client frame holds, back to back. Nothing when the frame is empty, a header has a byte
// above 0x7F or an unknown type, or a package runs past the frame's end.
[[nodiscard]] std::optional<std::vector<Package>> readClientPackages(std::string_view frame);

// A server package. The body must fit kMaxServerBody.
[[nodiscard]] std::string writeServerPackage(PackageType type, std::string_view body = {});

// A client's message. The route is a text (narrowed) or a dictionary code; the body is left as it came,
// because only its route tells whether it is widened JSON or raw protobuf.
struct ClientMessage {
  MessageType type = MessageType::Request;
  std::uint64_t id = 0;
  std::optional<std::string> route;
  std::optional<std::uint16_t> routeCode;
  std::string body;
};

// Nothing when the message ends inside its id or route, its id overflows, its route text is not widened text
// or its type is not one a client sends (request or notify).
[[nodiscard]] std::optional<ClientMessage> readClientMessage(std::string_view body);

// The bytes of a widened text; nothing when they are not widened text.
[[nodiscard]] std::optional<std::string> narrow(std::string_view widened);
// The client's widening, for tests and for anything that plays the client.
[[nodiscard]] std::string widen(std::string_view bytes);

// A response to request `id`, and a push on a route text (at most 255 bytes) or a dictionary code. The body
// goes out byte for byte.
[[nodiscard]] std::string writeResponse(std::uint64_t id, std::string_view body);
[[nodiscard]] std::string writePush(std::string_view route, std::string_view body);
[[nodiscard]] std::string writePush(std::uint16_t routeCode, std::string_view body);

}  // namespace varnolo::server
