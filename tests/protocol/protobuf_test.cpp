#include "protocol/protobuf.hpp"

#include <gtest/gtest.h>

#include <string>

#include "protocol/bytes.hpp"
#include "protocol/protobuf_wire.hpp"

namespace varnolo::protocol {
namespace {

using nlohmann::json;
using testing::bytes;

// Both sides share the definitions here, so that what is encoded can be decoded.
Protobuf codec(const json& definitions) {
  return Protobuf(definitions, definitions);
}

std::string lengthPrefixed(int key, const std::string& inner) {
  std::string out = bytes({key});
  protobuf::appendVarint(out, inner.size());
  return out + inner;
}

TEST(Protobuf, WritesTheFieldsOfTheHandshakeDefinitions) {
  const auto p = codec({
      {"r.list", {"optional uInt32 first", "repeated uInt32 values"}},
      {"r.words", {"repeated string words"}},
      {"r.flags", {"optional uInt32 a", "optional uInt32 b", "optional bool on"}},
      {"r.signed", {"required sInt32 n"}},
      {"r.reals", {"float f", "double d"}},
      {"r.player", {"required Player player"}},
      {"message Player", {"required string name", "optional int32 level"}},
  });
  struct Case {
    const char* route;
    json message;
    std::string expected;
  };
  const Case cases[] = {
      // A packed list counts its elements, not its bytes.
      {"r.list", {{"values", {1, 2, 300}}}, bytes({0x10, 0x03, 0x01, 0x02, 0xAC, 0x02})},
      {"r.words", {{"words", {"a", "b"}}}, bytes({0x0A, 0x01, 0x61, 0x0A, 0x01, 0x62})},
      // A bool's key carries wire type 2; a false bool and an empty list are not written.
      {"r.flags", {{"on", true}}, bytes({0x1A, 0x01})},
      {"r.flags", {{"on", false}, {"a", 0}}, bytes({0x08, 0x00})},
      {"r.list", {{"values", json::array()}, {"first", 1}}, bytes({0x08, 0x01})},
      {"r.signed", {{"n", -1}}, bytes({0x08, 0x01})},
      {"r.signed", {{"n", 0}}, bytes({0x08, 0x00})},
      {"r.signed", {{"n", -2}}, bytes({0x08, 0x03})},
      {"r.signed", {{"n", 2.9}}, bytes({0x08, 0x04})},
      {"r.reals",
       {{"f", 1.0}, {"d", 1.0}},
       bytes({0x0D, 0x00, 0x00, 0x80, 0x3F, 0x11, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F})},
      {"r.reals", {{"f", 0}}, bytes({0x0D, 0x00, 0x00, 0x00, 0x00})},
      {"r.player",
       {{"player", {{"name", "ab"}, {"level", -1}}}},
       bytes({0x0A, 0x06, 0x0A, 0x02, 'a', 'b', 0x10, 0x01})},
  };
  for (const auto& c : cases) {
    const auto encoded = p.encode(c.route, c.message);
    ASSERT_TRUE(encoded) << c.route << " " << c.message;
    EXPECT_EQ(*encoded, c.expected) << c.route << " " << c.message;
    const auto decoded = p.decode(c.route, *encoded);
    ASSERT_TRUE(decoded) << c.route;
  }
  EXPECT_EQ(*p.decode("r.list", bytes({0x10, 0x03, 0x01, 0x02, 0xAC, 0x02})),
            (json{{"values", {1, 2, 300}}}));
  EXPECT_EQ(*p.decode("r.player", bytes({0x0A, 0x06, 0x0A, 0x02, 'a', 'b', 0x10, 0x01})),
            (json{{"player", {{"name", "ab"}, {"level", -1}}}}));
  const auto reals = *p.decode("r.reals", *p.encode("r.reals", {{"f", 1.0}, {"d", -2.5}}));
  EXPECT_EQ(reals["f"].get<double>(), 1.0);
  EXPECT_EQ(reals["d"].get<double>(), -2.5);
}

TEST(Protobuf, DefinitionLinesAndReferences) {
  const auto p = codec({
      // The second line has an option word and two words: no field, so the third is never written.
      {"r.gap", {"optional uInt32 a", "required uInt32", "optional uInt32 c"}},
      {"r.shared", "r.gap"},
      {"r.nowhere", "r.missing"},
  });
  EXPECT_EQ(p.encode("r.gap", {{"a", 1}, {"c", 3}}), bytes({0x08, 0x01}));
  EXPECT_EQ(p.encode("r.shared", {{"a", 1}}), bytes({0x08, 0x01}));
  EXPECT_FALSE(p.encodes("r.nowhere"));
  // A key with the tag of that line cannot be read.
  EXPECT_FALSE(p.decode("r.gap", bytes({0x10, 0x01, 0x08, 0x01})));
  EXPECT_FALSE(p.encode("r.unknown", json::object()));
}

TEST(Protobuf, RefusesAMessageMissingARequiredField) {
  const auto p = codec({{"r", {"required string name", "optional uInt32 n"}}});
  EXPECT_FALSE(p.encode("r", {{"n", 1}}));
  EXPECT_FALSE(p.encode("r", {{"name", nullptr}}));
  EXPECT_EQ(p.encode("r", {{"name", ""}}), bytes({0x0A, 0x00}));
}

TEST(Protobuf, MalformedBodiesDecodeToNothing) {
  const auto p = codec({
      {"r", {"optional string s", "repeated uInt32 list", "optional Node node", "optional Ghost ghost"}},
      {"message Node", {"optional Node child"}},
  });
  const std::string malformed[] = {
      bytes({0x0A, 0x05, 'a', 'b'}),                // string past the end
      bytes({0x12, 0x05, 0x01, 0x02}),              // count past the end
      bytes({0x28, 0x01}),                          // tag 5 has no field
      bytes({0x1A, 0x04, 0x0A, 0x05, 0x00, 0x00}),  // nested field past the nested end
      bytes({0x22, 0x00}),                          // a type nothing defines
      bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),  // runaway varint
  };
  for (const auto& m : malformed) EXPECT_FALSE(p.decode("r", m)) << ::testing::PrintToString(m);

  // Runaway nesting: a node inside a node, far deeper than any real body.
  std::string node;
  for (int i = 0; i < 40; ++i) node = lengthPrefixed(0x0A, node);
  EXPECT_FALSE(p.decode("r", lengthPrefixed(0x1A, node)));
  EXPECT_TRUE(p.decode("r", bytes({0x1A, 0x02, 0x0A, 0x00})));
}

}  // namespace
}  // namespace varnolo::protocol
