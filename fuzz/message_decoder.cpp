// Reads fuzzed bytes as the message of a data package from the game server, body included, with a route
// dictionary that knows a few codes and has no protobuf definitions, so every body is read as JSON or text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/data_messages.hpp"
#include "protocol/message_codec.hpp"
#include "protocol/route_dictionary.hpp"

namespace {

const varnolo::protocol::RouteDictionary& dictionary() {
  static const auto* const d = [] {
    auto* out = new varnolo::protocol::RouteDictionary;
    out->update({{"code", 200},
                 {"sys",
                  {{"heartbeat", 3},
                   {"dict", {{"onChat", 1}, {"connector.entryHandler.enter", 2}, {"onKick", 0x0102}}}}}});
    return out;
  }();
  return *d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varnolo::protocol;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto message = decodeMessage(bytes)) {
    // The body is what follows the head, within the bytes read.
    if (message->body.data() + message->body.size() != bytes.data() + bytes.size()) std::abort();
    if (const auto* code = std::get_if<RouteCode>(&message->route)) {
      if (code->value < 0 || code->value > kMaxRouteCode) std::abort();
    }
  }
  if (const auto message = readDataMessage(dictionary(), bytes)) {
    // Whatever the body held, it can be written out again.
    (void)message->body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return 0;
}
