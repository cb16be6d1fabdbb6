/*
 * Pins the byte layout of the protocol in both directions: what is read from clients and what is
 * written to them. A package is a type, a three-byte length and a body, and the body of a data
 * package is in turn a message with a flag, an id or a route, and its content. The two directions
 * differ, since clients send seven-bit length groups and widened routes while the server sends
 * full bytes and plain text, so neither side can be checked by feeding it the other's output.
 */
#include "server/rules/wire.hpp"

#include <gtest/gtest.h>

#include "protocol/bytes.hpp"
#include "server/client_bytes.hpp"

namespace varnolo::server {
namespace {

using testing::bytes;
using testing::cat;

TEST(ClientPackages, LengthsAreThreeSevenBitGroups) {
  const std::string body(300, 'x');
  // 02 2C is 2 * 128 + 44 = 300; the server would write the same length as 01 2C.
  const auto packages = readClientPackages(cat(bytes({0x04, 0x00, 0x02, 0x2C}), body));
  ASSERT_TRUE(packages);
  ASSERT_EQ(packages->size(), 1U);
  EXPECT_EQ((*packages)[0].type, PackageType::Data);
  EXPECT_EQ((*packages)[0].body, body);

  // One frame may hold several packages, and they come out in the order sent.
  const auto twoInOne = readClientPackages(bytes({0x02, 0, 0, 0, 0x03, 0, 0, 0}));
  ASSERT_TRUE(twoInOne);
  ASSERT_EQ(twoInOne->size(), 2U);
  EXPECT_EQ((*twoInOne)[0].type, PackageType::HandshakeAck);
  EXPECT_EQ((*twoInOne)[1].type, PackageType::Heartbeat);
  EXPECT_TRUE((*twoInOne)[1].body.empty());
}

TEST(ClientPackages, RefusesWhatIsNotWholePackages) {
  // Reading is all or nothing: in the sixth case the first package is whole, yet it is not handed
  // out.
  const std::string cases[] = {
      "",
      bytes({0x03, 0x00, 0x00}),                    // a header cut short
      bytes({0x04, 0x00, 0x01, 0x2C}) + "short",    // the body runs past the frame
      bytes({0x04, 0x00, 0x80, 0x00}),              // a length byte above 0x7F
      bytes({0x09, 0x00, 0x00, 0x00}),              // no such type
      bytes({0x03, 0x00, 0x00, 0x00, 0x03, 0x00}),  // a whole package, then the start of another
      "garbage",
  };
  for (const auto& frame : cases) EXPECT_FALSE(readClientPackages(frame)) << ::testing::PrintToString(frame);
}

TEST(ServerPackages, LengthsAreTwentyFourBits) {
  EXPECT_EQ(writeServerPackage(PackageType::Heartbeat), bytes({0x03, 0x00, 0x00, 0x00}));
  const std::string body(300, 'x');
  EXPECT_EQ(writeServerPackage(PackageType::Data, body), cat(bytes({0x04, 0x00, 0x01, 0x2C}), body));
  // 128 fits in a single full byte, 80, a value that is refused as a length byte from a client.
  EXPECT_EQ(writeServerPackage(PackageType::Data, std::string(128, 'y')).substr(0, 4),
            bytes({0x04, 0, 0, 0x80}));
  EXPECT_EQ(writeServerPackage(PackageType::Data, std::string(70000, 'z')).substr(0, 4),
            bytes({0x04, 0x01, 0x11, 0x70}));
}

TEST(ClientMessages, ReadsTheRequestOfTheWorkedExample) {
  const std::string route = "connector.entryHandler.hint";
  // The length 20 is 32 bytes: flag, id and route length, then 27 bytes of route (1B) and 2 of
  // body.
  const std::string frame = cat(bytes({0x04, 0x00, 0x00, 0x20, 0x00, 0x05, 0x1B}), route + "{}");
  // Ties the helper that other tests build their requests with to bytes written by hand.
  EXPECT_EQ(frame, testing::clientRequest(5, route, "{}"));
  const auto packages = readClientPackages(frame);
  ASSERT_TRUE(packages);
  const auto message = readClientMessage((*packages)[0].body);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->type, MessageType::Request);
  EXPECT_EQ(message->id, 5U);
  EXPECT_EQ(message->route, route);
  EXPECT_FALSE(message->routeCode);
  EXPECT_EQ(message->body, "{}");
}

TEST(ClientMessages, ReadsCompressedRoutesLongIdsAndWidenedRoutes) {
  // The lowest bit of the flag marks a compressed route, and the bits above it give the type: 03
  // is a notify with a code. The code is two bytes, high byte first.
  const auto notify = readClientMessage(bytes({0x03, 0x01, 0x02, 0x7B, 0x7D}));
  ASSERT_TRUE(notify);
  EXPECT_EQ(notify->type, MessageType::Notify);
  EXPECT_EQ(notify->routeCode, 0x0102);
  EXPECT_FALSE(notify->route);
  EXPECT_EQ(notify->body, "{}");

  // Ids come in seven-bit groups, high group first, and the top bit says that another follows: 81
  // 00 is 1 * 128 + 0.
  const auto longId = readClientMessage(bytes({0x00, 0x81, 0x00, 0x01, 'r'}));
  ASSERT_TRUE(longId);
  EXPECT_EQ(longId->id, 128U);
  EXPECT_EQ(longId->route, "r");

  // The route "é" is the UTF-8 bytes C3 A9, widened to four bytes.
  const auto wide = readClientMessage(bytes({0x02, 0x04, 0xC3, 0x83, 0xC2, 0xA9}));
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->route, bytes({0xC3, 0xA9}));

  // A length of zero gives a route that is present but empty, unlike the compressed form, which
  // gives none.
  const auto empty = readClientMessage(bytes({0x02, 0x00}));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->route, "");
}

TEST(ClientMessages, RefusesMessagesCutShortOrNotFromAClient) {
  const std::string cases[] = {
      "",
      bytes({0x00}),                   // a request that ends before its id
      bytes({0x00, 0x85}),             // an id whose last group never comes
      bytes({0x00, 0x05}),             // no route length
      bytes({0x00, 0x05, 0x03, 'a'}),  // a route cut short
      bytes({0x03, 0x01}),             // a compressed route of one byte
      bytes({0x04, 0x05, '{', '}'}),   // a response
      bytes({0x06, 0x01, 'r'}),        // a push
      bytes({0x02, 0x01, 0x80}),       // a route text that is not widened
  };
  for (const auto& body : cases) EXPECT_FALSE(readClientMessage(body)) << ::testing::PrintToString(body);
}

TEST(WidenedText, NarrowsEachTwoByteFormBackToItsByte) {
  // C3 83 is the UTF-8 form of the character numbered C3: 3 * 64 + 3 = 195. C2 A9 gives A9 in the
  // same way.
  EXPECT_EQ(narrow(bytes({0xC3, 0x83, 0xC2, 0xA9})), bytes({0xC3, 0xA9}));
  EXPECT_EQ(narrow(bytes({0xC2, 0x80, 0xC3, 0xBF, 'a', 0x00})), bytes({0x80, 0xFF, 'a', 0x00}));
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  // Bytes below 80 stay single and the rest become two, so the widened text is 384 bytes long.
  EXPECT_EQ(narrow(widen(all)), all);
  // In turn: a continuation without a lead, a lead without its continuation, the character 0100
  // that does not fit a byte, and a lead followed by a plain letter.
  for (const auto& bad : {bytes({0x80}), bytes({0xC3}), bytes({0xC4, 0x80}), bytes({0xC3, 'a'})}) {
    EXPECT_FALSE(narrow(bad)) << ::testing::PrintToString(bad);
  }
}

TEST(ServerMessages, ResponsesAndPushesAreByteForByte) {
  EXPECT_EQ(writeResponse(5, "{}"), bytes({0x04, 0x05, '{', '}'}));
  // Id 0 still takes its one byte.
  EXPECT_EQ(writeResponse(0, ""), bytes({0x04, 0x00}));
  EXPECT_EQ(writeResponse(128, "{}"), bytes({0x04, 0x81, 0x00, '{', '}'}));
  // Pushed text is not widened: é stays C3 A9.
  EXPECT_EQ(writePush("onChat", bytes({0xC3, 0xA9})),
            cat(bytes({0x06, 0x06}), "onChat" + bytes({0xC3, 0xA9})));
  // The cast picks the form that takes a code instead of a route text, and the flag goes from 06
  // to 07.
  EXPECT_EQ(writePush(std::uint16_t{0x0102}, "{}"), bytes({0x07, 0x01, 0x02, '{', '}'}));
}

}  // namespace
}  // namespace varnolo::server
