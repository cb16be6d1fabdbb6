// Decodes fuzzed bytes with the protobuf variant's definitions: the first byte picks the route, the rest is
// the body. The definitions hold every field type, packed and unpacked lists, nesting and a gap in the tags.
#include <cstddef>
#include <cstdint>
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* route = kRoutes[data[0] % std::size(kRoutes)];
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  if (const auto decoded = codec().decode(route, body)) {
    (void)decoded->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return 0;
}
