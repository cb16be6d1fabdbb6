#include "server/rules/handshake.hpp"

#include <string>

#include "server/rules/routes.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;

constexpr int kAccepted = 200;

}  // namespace

json clientProtobufDefinitions() {
  return {
      {std::string(routes::kEntry),
       {"optional string uid", "optional string rid", "optional string secid", "optional uInt32 e",
        "optional uInt32 v", "optional string plat", "optional string platform"}},
      {std::string(routes::kCurrency), {"optional string uid", "optional uInt32 v", "optional string plat"}}};
}

json handshakeReply(const HandshakeOptions& options) {
  json sys = {{"heartbeat", options.heartbeatSeconds}, {"timeout", options.timeoutSeconds}};
  if (options.routeDictionary) {
    json dict = json::object();
    for (const auto route : routes::kDictionary) dict[std::string(route)] = *routes::codeOf(route);
    sys["useDict"] = true;
    sys["dict"] = std::move(dict);
    sys["dictVersion"] = kDictionaryVersion;
  }
  if (options.protobuf) {
    sys["useProto"] = true;
    sys["protos"] = {
        {"version", kProtobufVersion}, {"client", clientProtobufDefinitions()}, {"server", json::object()}};
  }
  return {{"code", kAccepted}, {"sys", std::move(sys)}};
}

}  // namespace varnolo::server
