#include "protocol/handshake.hpp"

#include "protocol/package_codec.hpp"
#include "protocol/text_codec.hpp"

namespace varnolo::protocol {
namespace {

constexpr int kAccepted = 200;
constexpr int kClientTooOld = 501;

}  // namespace

nlohmann::json handshakeRecord() {
  return {{"sys",
           {{"type", "js-websocket"},
            {"version", "0.0.1"},
            // The tag of the protobuf definitions this client was built with.
            {"protoVersion", "2zWPnSlRsRxjqgcU215Uxg=="},
            {"rsa", nlohmann::json::object()}}},
          {"user", nlohmann::json::object()}};
}

std::string handshakePackage(const nlohmann::json& record) {
  const auto text = widen(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  return encodePackage(PackageType::kHandshake, text).value_or(std::string());
}

HandshakeReply readHandshakeReply(std::string_view body) {
  auto reply = nlohmann::json::parse(body, nullptr, false);
  if (reply.is_discarded() || !reply.is_object()) return {HandshakeReply::Verdict::kFailed, nullptr};
  const auto code = reply.find("code");
  const bool numeric = code != reply.end() && code->is_number();
  if (numeric && *code == kClientTooOld) return {HandshakeReply::Verdict::kClientTooOld, std::move(reply)};
  if (numeric && *code == kAccepted) return {HandshakeReply::Verdict::kAccepted, std::move(reply)};
  return {HandshakeReply::Verdict::kFailed, std::move(reply)};
}

nlohmann::json refusalReason(HandshakeReply::Verdict verdict) {
  return nlohmann::json::array({verdict == HandshakeReply::Verdict::kClientTooOld
                                    ? "client version not fullfill"
                                    : "_handshake fail"});
}

std::string Handshake::package(const RouteDictionary& stored) {
  if (const auto* version = stored.dictVersion()) record_["sys"]["dictVersion"] = *version;
  if (const auto* version = stored.protoVersion()) record_["sys"]["protoVersion"] = *version;
  return handshakePackage(record_);
}

}  // namespace varnolo::protocol
