#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/protobuf_schema.hpp"

namespace varnolo::protocol {

// The binary body encoding that the server may switch on in its handshake, with the definitions it hands out
// there: the client's side encodes what we send, the server's side decodes what it pushes.
class Protobuf {
 public:
  Protobuf() = default;
  Protobuf(const nlohmann::json& clientDefinitions, const nlohmann::json& serverDefinitions)
      : client_(clientDefinitions), server_(serverDefinitions) {}

  [[nodiscard]] bool encodes(std::string_view route) const { return client_.find(route) != nullptr; }
  [[nodiscard]] bool decodes(std::string_view route) const { return server_.find(route) != nullptr; }

  // Nothing without a definition of the route, or when a required field has no value.
  [[nodiscard]] std::optional<std::string> encode(std::string_view route,
                                                  const nlohmann::json& message) const;
  // Nothing without a definition, and for a body that is cut, names a tag without a field, nests too deep or
  // holds a type that nothing defines.
  [[nodiscard]] std::optional<nlohmann::json> decode(std::string_view route, std::string_view bytes) const;

 private:
  protobuf::Schema client_;
  protobuf::Schema server_;
};

}  // namespace varnolo::protocol
