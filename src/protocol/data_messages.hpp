#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/message_codec.hpp"
#include "protocol/route_dictionary.hpp"

namespace varnolo::protocol {

// The data package of a request (with its id) or a notify, its body and route put as the dictionary says:
// protobuf for a route with a client definition, widened JSON otherwise; the route's code when it has one.
struct BuiltPackage {
  std::string bytes;
  std::string_view error;  // why nothing was built
  [[nodiscard]] bool ok() const { return error.empty(); }
};
inline constexpr std::string_view kProtobufRefused = "protobuf encoder refused the message";
inline constexpr std::string_view kBodyTooLong = "body too long for a package";

[[nodiscard]] BuiltPackage buildDataPackage(const RouteDictionary& dictionary, MessageType type, int id,
                                            const std::string& route, const nlohmann::json& body);

// A received data message with its body decoded.
struct DataMessage {
  std::uint8_t type = 0;
  std::uint64_t id = 0;
  // The route's text, or the decimal text of a code that the dictionary lacks; empty for a response.
  std::string route;
  nlohmann::json body;
};

// Nothing for a message that is cut, or a protobuf body that is malformed: such a message is dropped.
[[nodiscard]] std::optional<DataMessage> readDataMessage(const RouteDictionary& dictionary,
                                                         std::string_view bytes);

// A body that is not JSON (or is null or false) reaches its reader as its runs of text.
[[nodiscard]] nlohmann::json decodeJsonBody(std::string_view bytes);

}  // namespace varnolo::protocol
