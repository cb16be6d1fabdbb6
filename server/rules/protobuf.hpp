#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace varnolo::server {

// The protobuf variant of message bodies, in the list form the handshake hands out: a definition is a list of
// field lines ("optional string uid"), a field's tag being its place in the list counted from 1; nested types
// sit under "message " plus their name. The client writes a repeated field of a simple type as its key, the
// NUMBER of elements and the values, and every `bool` with wire type 2; this reads exactly that.
class ProtobufReader {
 public:
  // `definitions` is the `client` record of the handed-out definitions.
  explicit ProtobufReader(nlohmann::json definitions);

  [[nodiscard]] bool defines(std::string_view route) const;
  // The message, or nothing when the route has no definition or the bytes do not read.
  [[nodiscard]] std::optional<nlohmann::json> read(std::string_view route, std::string_view bytes) const;

 private:
  nlohmann::json definitions_;
};

}  // namespace varnolo::server
