#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/protobuf.hpp"

namespace varnolo::protocol {

// What the last accepted handshake reply set up: the route dictionary (route texts sent as two-byte codes),
// the protobuf definitions, and the versions that the next handshake sends back. A reply replaces the
// previous one whole, so a reply without a dictionary leaves none.
class RouteDictionary {
 public:
  // A reply without `sys` changes nothing.
  void update(const nlohmann::json& reply);
  void clear();

  [[nodiscard]] std::optional<std::int64_t> code(std::string_view route) const;
  [[nodiscard]] const std::string* route(std::int64_t code) const;
  // Set only while the reply switched the protobuf variant on.
  [[nodiscard]] const Protobuf* protobuf() const { return protobuf_ ? &*protobuf_ : nullptr; }

  // The reply as the server sent it; null before the first.
  [[nodiscard]] const nlohmann::json& reply() const { return reply_; }
  // Sent back in the next handshake when the reply held a dictionary with a version.
  [[nodiscard]] const nlohmann::json* dictVersion() const;
  // Sent back in the next handshake when the reply held protos with a version.
  [[nodiscard]] const nlohmann::json* protoVersion() const;

 private:
  nlohmann::json reply_;
  bool holdsDictionary_ = false;
  std::map<std::string, std::int64_t, std::less<>> codes_;
  std::map<std::int64_t, std::string> routes_;
  nlohmann::json dictVersion_;
  nlohmann::json protos_;
  std::optional<Protobuf> protobuf_;
};

// A flag of the reply is set as the server's own reader takes it: present and neither null nor false.
[[nodiscard]] bool isSet(const nlohmann::json& record, std::string_view key);

}  // namespace varnolo::protocol
