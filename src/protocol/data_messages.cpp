#include "protocol/data_messages.hpp"

#include "protocol/package_codec.hpp"
#include "protocol/text_codec.hpp"

namespace varnolo::protocol {

BuiltPackage buildDataPackage(const RouteDictionary& dictionary, MessageType type, int id,
                              const std::string& route, const nlohmann::json& body) {
  std::string encodedBody;
  const Protobuf* protobuf = dictionary.protobuf();
  if (protobuf != nullptr && protobuf->encodes(route)) {
    auto bytes = protobuf->encode(route, body);
    if (!bytes) return {{}, kProtobufRefused};
    encodedBody = std::move(*bytes);
  } else {
    // A text that is not UTF-8 cannot be written as JSON; its bad bytes go out as replacement characters.
    encodedBody = widen(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  Route wireRoute = route;
  if (const auto code = dictionary.code(route)) wireRoute = RouteCode{*code};
  const auto message =
      encodeMessage({type, static_cast<std::uint64_t>(id), std::move(wireRoute), encodedBody});
  if (!message.ok()) return {{}, message.error};
  auto package = encodePackage(PackageType::kData, message.bytes);
  if (!package) return {{}, kBodyTooLong};
  return {std::move(*package), {}};
}

nlohmann::json decodeJsonBody(std::string_view bytes) {
  auto value = nlohmann::json::parse(bytes, nullptr, false);
  if (value.is_discarded() || value.is_null() || (value.is_boolean() && !value.get<bool>())) {
    return textRuns(bytes);
  }
  return value;
}

std::optional<DataMessage> readDataMessage(const RouteDictionary& dictionary, std::string_view bytes) {
  const auto message = decodeMessage(bytes);
  if (!message) return std::nullopt;
  DataMessage out{message->type, message->id, {}, nullptr};
  if (const auto* text = std::get_if<std::string>(&message->route)) out.route = *text;
  if (const auto* code = std::get_if<RouteCode>(&message->route)) {
    const std::string* known = dictionary.route(code->value);
    if (known == nullptr) {
      // Unknown codes reach the listener of their decimal text, with nothing read from the body.
      out.route = std::to_string(code->value);
      out.body = nlohmann::json::object();
      return out;
    }
    out.route = *known;
  }
  const Protobuf* protobuf = dictionary.protobuf();
  if (protobuf != nullptr && !out.route.empty() && protobuf->decodes(out.route)) {
    auto body = protobuf->decode(out.route, message->body);
    if (!body) return std::nullopt;
    out.body = std::move(*body);
    return out;
  }
  out.body = decodeJsonBody(message->body);
  return out;
}

}  // namespace varnolo::protocol
