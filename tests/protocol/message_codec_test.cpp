#include "protocol/message_codec.hpp"

#include <gtest/gtest.h>

#include <string>

#include "protocol/bytes.hpp"
#include "protocol/package_codec.hpp"
#include "protocol/text_codec.hpp"

namespace varnolo::protocol {
namespace {

using testing::bytes;
using testing::cat;

TEST(MessageCodec, RequestOnARouteTextInADataPackage) {
  const std::string route = "connector.entryHandler.hint";
  ASSERT_EQ(route.size(), 27u);
  const auto message = encodeMessage({MessageType::kRequest, 5, route, "{}"});
  ASSERT_TRUE(message.ok());
  EXPECT_EQ(message.bytes, cat(cat(bytes({0x00, 0x05, 0x1B}), route), "{}"));
  EXPECT_EQ(encodePackage(PackageType::kData, message.bytes),
            cat(cat(bytes({0x04, 0x00, 0x00, 0x20, 0x00, 0x05, 0x1B}), route), "{}"));
}

TEST(MessageCodec, HeadersOfEachKind) {
  struct Case {
    const char* what;
    OutgoingMessage message;
    std::string expected;
  };
  const Case cases[] = {
      {"notify on a code",
       {MessageType::kNotify, 0, RouteCode{0x0102}, "{}"},
       bytes({0x03, 0x01, 0x02, '{', '}'})},
      {"notify writes no id", {MessageType::kNotify, 9, std::string("a"), ""}, bytes({0x02, 0x01, 'a'})},
      {"request without route", {MessageType::kRequest, 1, std::monostate{}, ""}, bytes({0x00, 0x01, 0x00})},
      {"empty route text", {MessageType::kNotify, 0, std::string(), ""}, bytes({0x02, 0x00})},
      {"id 0", {MessageType::kRequest, 0, RouteCode{0}, ""}, bytes({0x01, 0x00, 0x00, 0x00})},
      {"id 126", {MessageType::kRequest, 126, RouteCode{1}, ""}, bytes({0x01, 0x7E, 0x00, 0x01})},
      {"id 127", {MessageType::kRequest, 127, RouteCode{1}, ""}, bytes({0x01, 0x7F, 0x00, 0x01})},
      {"id 128", {MessageType::kRequest, 128, RouteCode{1}, ""}, bytes({0x01, 0x81, 0x00, 0x00, 0x01})},
      {"id 16384",
       {MessageType::kRequest, 16384, RouteCode{1}, ""},
       bytes({0x01, 0x81, 0x80, 0x00, 0x00, 0x01})},
      {"response has no route", {MessageType::kResponse, 3, std::string("x"), "b"}, bytes({0x04, 0x03, 'b'})},
      {"route bytes are widened",
       {MessageType::kNotify, 0, std::string("\xE9"), ""},
       bytes({0x02, 0x02, 0xC3, 0xA9})},
  };
  for (const auto& c : cases) {
    const auto encoded = encodeMessage(c.message);
    ASSERT_TRUE(encoded.ok()) << c.what;
    EXPECT_EQ(encoded.bytes, c.expected) << c.what;
  }
}

TEST(MessageCodec, RefusesRoutesTheHeaderCannotHold) {
  EXPECT_TRUE(encodeMessage({MessageType::kNotify, 0, std::string(255, 'r'), ""}).ok());
  EXPECT_EQ(encodeMessage({MessageType::kNotify, 0, std::string(256, 'r'), ""}).error, kRouteTooLong);
  // 128 bytes above 0x7F widen to 256.
  EXPECT_EQ(encodeMessage({MessageType::kNotify, 0, std::string(128, '\xE9'), ""}).error, kRouteTooLong);
  EXPECT_TRUE(encodeMessage({MessageType::kNotify, 0, RouteCode{kMaxRouteCode}, ""}).ok());
  EXPECT_EQ(encodeMessage({MessageType::kNotify, 0, RouteCode{kMaxRouteCode + 1}, ""}).error,
            kRouteCodeTooLarge);
}

TEST(MessageCodec, DecodesEachKind) {
  // A decoded body views the bytes it came from, so they are held here.
  const std::string pushBytes = bytes({0x06, 0x06, 'o', 'n', 'C', 'h', 'a', 't', '{', '}'});
  const auto push = decodeMessage(pushBytes);
  ASSERT_TRUE(push);
  EXPECT_EQ(push->type, 3);
  EXPECT_FALSE(push->compressRoute);
  EXPECT_EQ(push->route, Route(std::string("onChat")));
  EXPECT_EQ(push->body, "{}");

  const std::string compressedBytes = bytes({0x07, 0x01, 0x02, 'x'});
  const auto compressed = decodeMessage(compressedBytes);
  ASSERT_TRUE(compressed);
  EXPECT_TRUE(compressed->compressRoute);
  EXPECT_EQ(compressed->route, Route(RouteCode{0x0102}));
  EXPECT_EQ(compressed->body, "x");

  const std::string responseBytes = bytes({0x04, 0x81, 0x00, 0xC3, 0xA9});
  const auto response = decodeMessage(responseBytes);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->type, 2);
  EXPECT_EQ(response->id, 128u);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(response->route));
  // Received text is not decoded: é stays its two UTF-8 bytes.
  EXPECT_EQ(response->body, bytes({0xC3, 0xA9}));

  const std::string emptyRouteBytes = bytes({0x06, 0x00, '[', ']'});
  const auto emptyRoute = decodeMessage(emptyRouteBytes);
  ASSERT_TRUE(emptyRoute);
  EXPECT_EQ(emptyRoute->route, Route(std::string()));
  EXPECT_EQ(emptyRoute->body, "[]");
}

TEST(MessageCodec, CutMessagesDecodeToNothing) {
  const std::string cut[] = {
      {},
      bytes({0x04}),                  // response without its id
      bytes({0x04, 0x81}),            // id that says more groups follow
      bytes({0x07, 0x01}),            // half a route code
      bytes({0x06}),                  // push without its route length
      bytes({0x06, 0x05, 'o', 'n'}),  // route text past the end
      bytes({0x04, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01}),  // runaway id
  };
  for (const auto& c : cut) EXPECT_FALSE(decodeMessage(c)) << ::testing::PrintToString(c);
}

TEST(MessageCodec, RoundTripsThroughTheServersReading) {
  // The server narrows what we widen: a body with é comes back as the same bytes.
  const std::string body = "{\"w\":\"\xC3\xA9\"}";
  EXPECT_EQ(widen(body), "{\"w\":\"\xC3\x83\xC2\xA9\"}");
  EXPECT_EQ(widen(bytes({0x7F, 0x80, 0xBF, 0xC0, 0xFF})),
            bytes({0x7F, 0xC2, 0x80, 0xC2, 0xBF, 0xC3, 0x80, 0xC3, 0xBF}));
}

TEST(MessageCodec, TextRunsOfABodyThatIsNotJson) {
  EXPECT_EQ(textRuns(bytes({'x', '{', 'a', 0x01, 0x02, 'b'})), (std::vector<std::string>{"{a", "b"}));
  // Printable bytes do not reset the count of control bytes.
  EXPECT_EQ(textRuns(bytes({'[', 0x01, 'a', 0x01, 'b'})), (std::vector<std::string>{"[a", "b"}));
  EXPECT_EQ(textRuns("no brace"), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace varnolo::protocol
