#pragma once

#include <nlohmann/json.hpp>

namespace varnolo::server {

// What the handshake reply hands the client.
struct HandshakeOptions {
  // Seconds between heartbeats, 0 for none, and how long either side waits for one.
  int heartbeatSeconds = 10;
  int timeoutSeconds = 30;
  // The route dictionary: routes then travel as two-byte codes.
  bool routeDictionary = false;
  // Protobuf definitions for the client's bodies of the routes that have one.
  bool protobuf = false;
};

// The version tag of the route dictionary and of the protobuf definitions; a client sends it back.
inline constexpr const char* kDictionaryVersion = "varnolo-routes-1";
inline constexpr const char* kProtobufVersion = "varnolo-protos-1";

// The `client` protobuf definitions: the bodies the client sends in protobuf once the variant is on.
[[nodiscard]] nlohmann::json clientProtobufDefinitions();

// The reply to an accepted handshake.
[[nodiscard]] nlohmann::json handshakeReply(const HandshakeOptions& options);

}  // namespace varnolo::server
