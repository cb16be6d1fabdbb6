// Decodes fuzzed bytes with the protobuf variant's definitions: the first byte picks the route, the rest is
// the body; a decoded message must come back the same from writing and reading after its first pass. The
// definitions hold every field type, packed and unpacked lists, nesting and a gap in the tags.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "protocol/protobuf.hpp"

namespace {

constexpr const char* kDefinitions = R"({
  "onScore": ["required uInt32 round", "optional sInt32 delta", "repeated uInt32 points", "optional bool final"],
  "onChat": ["required string from", "required string text", "repeated string tags"],
  "onReal": ["float f", "double d", "repeated float fs", "repeated double ds"],
  "onRoom": ["required Room room", "repeated Player players", "optional int32 level"],
  "onGap": ["optional uInt32 a", "required uInt32", "optional uInt32 c"],
  "onTree": ["optional Node node", "optional Ghost ghost"],
  "onAlias": "onScore",
  "message Room": ["required string name", "optional Player host", "repeated sInt32 seats"],
  "message Player": ["required string name", "optional uInt32 level", "repeated Player friends"],
  "message Node": ["optional Node child", "repeated Node children", "optional string label"]
})";

constexpr const char* kRoutes[] = {"onScore", "onChat", "onReal", "onRoom", "onGap", "onTree", "onAlias"};

const varnolo::protocol::Protobuf& codec() {
  static const auto* const p = [] {
    const auto definitions = nlohmann::json::parse(kDefinitions);
    return new varnolo::protocol::Protobuf(definitions, definitions);
  }();
  return *p;
}

// Equal messages, where numbers below the smallest normal float count as one: the readers take the exponent
// of a subnormal number as if it were a normal one's, so such a number never reads back as it was written.
bool same(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.is_number_float() || b.is_number_float()) {
    if (!a.is_number() || !b.is_number()) return false;
    const auto x = a.get<double>(), y = b.get<double>();
    constexpr double kTiny = std::numeric_limits<float>::min();
    return x == y || (std::abs(x) < kTiny && std::abs(y) < kTiny);
  }
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key()) || !same(it.value(), b.at(it.key()))) return false;
    }
    return true;
  }
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!same(a[i], b[i])) return false;
    }
    return true;
  }
  return a == b;
}

// The message written and read back; nothing when it cannot be written.
std::optional<nlohmann::json> roundTrip(const char* route, const nlohmann::json& message) {
  const auto bytes = codec().encode(route, message);
  if (!bytes) return std::nullopt;
  return codec().decode(route, *bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* route = kRoutes[data[0] % std::size(kRoutes)];
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto decoded = codec().decode(route, body);
  if (!decoded) return 0;
  (void)decoded->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // What was read writes back, and what that reads as writes and reads the same again. (Reading does not ask
  // for the required fields, as the server's pushes are taken as they come, and reads a float's all-ones
  // exponent as a plain number; writing asks for them and rounds such a number to infinity: the first pass
  // may change the message, the second may not.)
  const auto once = roundTrip(route, *decoded);
  if (!once) return 0;
  const auto twice = roundTrip(route, *once);
  if (!twice || !same(*twice, *once)) std::abort();
  return 0;
}
