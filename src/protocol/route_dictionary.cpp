/*
 * Keeps the state that a handshake reply sets up and answers lookups from it. update() clears
 * everything and rebuilds it from the reply's sys part; the route texts and codes go into two
 * maps, one for each direction. The pointers returned by the lookups point into this object and
 * hold only until the next update() or clear().
 */
#include "protocol/route_dictionary.hpp"

namespace varnolo::protocol {

// Zero and the empty string count as set.
bool isSet(const nlohmann::json& record, std::string_view key) {
  if (!record.is_object()) return false;
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return false;
  return !(it->is_boolean() && !it->get<bool>());
}

void RouteDictionary::update(const nlohmann::json& reply) {
  if (!reply.is_object() || !reply.contains("sys")) return;
  // This refers into the caller's reply, so update() must not be given this object's own reply():
  // clear() would empty it before it is read.
  const auto& sys = reply["sys"];
  clear();
  reply_ = reply;
  if (isSet(sys, "useDict") && sys.contains("dict") && sys["dict"].is_object()) {
    holdsDictionary_ = true;
    for (const auto& [route, code] : sys["dict"].items()) {
      // A code of the wrong type counts as absent.
      if (!code.is_number_integer()) continue;
      // emplace keeps the first entry: with routes a and b both on code 5, both texts map to 5,
      // but 5 maps back to a.
      codes_.emplace(route, code.get<std::int64_t>());
      routes_.emplace(code.get<std::int64_t>(), route);
    }
  }
  if (sys.is_object() && sys.contains("dictVersion")) dictVersion_ = sys["dictVersion"];
  if (isSet(sys, "useProto") && sys.contains("protos") && sys["protos"].is_object()) {
    protos_ = sys["protos"];
    protobuf_.emplace(protos_.value("client", nlohmann::json::object()),
                      protos_.value("server", nlohmann::json::object()));
  }
}

void RouteDictionary::clear() {
  reply_ = nullptr;
  holdsDictionary_ = false;
  codes_.clear();
  routes_.clear();
  dictVersion_ = nullptr;
  protos_ = nullptr;
  protobuf_.reset();
}

std::optional<std::int64_t> RouteDictionary::code(std::string_view route) const {
  const auto it = codes_.find(route);
  if (it == codes_.end()) return std::nullopt;
  return it->second;
}

const std::string* RouteDictionary::route(std::int64_t code) const {
  const auto it = routes_.find(code);
  return it == routes_.end() ? nullptr : &it->second;
}

// The version is stored even without a dictionary, but handed out only together with one.
const nlohmann::json* RouteDictionary::dictVersion() const {
  return holdsDictionary_ && !dictVersion_.is_null() ? &dictVersion_ : nullptr;
}

const nlohmann::json* RouteDictionary::protoVersion() const {
  if (!protos_.is_object()) return nullptr;
  const auto it = protos_.find("version");
  return it == protos_.end() || it->is_null() ? nullptr : &*it;
}

}  // namespace varnolo::protocol
