#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/route_dictionary.hpp"

namespace varnolo::protocol {

// The record that opens every connection, as the server expects it from a client of this kind.
[[nodiscard]] nlohmann::json handshakeRecord();
// The handshake package of a record: its JSON, widened.
[[nodiscard]] std::string handshakePackage(const nlohmann::json& record);

// The server's answer to a handshake.
struct HandshakeReply {
  enum class Verdict : std::uint8_t { kAccepted, kClientTooOld, kFailed };
  Verdict verdict = Verdict::kFailed;
  nlohmann::json reply;
};
[[nodiscard]] HandshakeReply readHandshakeReply(std::string_view body);
// What the refusal reports: a list holding one text.
[[nodiscard]] nlohmann::json refusalReason(HandshakeReply::Verdict verdict);

// The handshake of one client object. Versions that a stored reply handed out stay in its record for every
// later handshake of the object.
class Handshake {
 public:
  Handshake() : record_(handshakeRecord()) {}
  [[nodiscard]] std::string package(const RouteDictionary& stored);

 private:
  nlohmann::json record_;
};

}  // namespace varnolo::protocol
