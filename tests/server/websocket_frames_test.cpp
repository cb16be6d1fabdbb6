/*
 * Checks the WebSocket reader and writer against bytes laid out by hand. A helper masks frames as
 * a client must, and a test feeds them in, in pieces or several at once, then calls next() until
 * it has nothing more to give. What a reader refuses shows in its fault, while the server's own
 * frames and the accept key need no reader at all.
 */
#include "server/transport/websocket_frames.hpp"

#include <gtest/gtest.h>

#include "protocol/bytes.hpp"

namespace varnolo::server {
namespace {

using testing::bytes;
using Kind = WebSocketFrames::Kind;

// Counts the whole message, not one frame: 1001 bytes fault whether they come at once or in
// fragments.
constexpr std::size_t kLimit = 1000;

// A client's frame: masked with the key 01 02 03 04.
std::string clientFrame(int firstByte, std::string_view payload) {
  std::string out = bytes({firstByte});
  if (payload.size() < 126) {
    // 0x80 marks the frame as masked; the length itself takes the low seven bits.
    out += static_cast<char>(0x80 | payload.size());
  } else {
    // 126 announces a length of two bytes, high byte first: 1001 goes out as FE 03 E9. There is no
    // longer form here, so payloads must stay below 65536 bytes.
    out +=
        bytes({0x80 | 126, static_cast<int>(payload.size() >> 8), static_cast<int>(payload.size() & 0xFF)});
  }
  const std::string mask = bytes({1, 2, 3, 4});
  out += mask;
  for (std::size_t i = 0; i < payload.size(); ++i) out += static_cast<char>(payload[i] ^ mask[i % 4]);
  return out;
}

TEST(WebSocketFrames, TextFramesKeepBytesThatAreNotUtf8) {
  WebSocketFrames frames(kLimit);
  // AC is a UTF-8 continuation byte with no lead byte before it, so a reader that insisted on
  // valid text would refuse this.
  const std::string raw = bytes({0x04, 0x00, 0x00, 0x02, 0xAC, 0x02});
  const std::string wire = clientFrame(0x81, raw);
  // Byte by byte: nothing comes out until the frame is whole.
  for (std::size_t i = 0; i + 1 < wire.size(); ++i) {
    frames.feed(wire.substr(i, 1));
    EXPECT_FALSE(frames.next());
  }
  frames.feed(wire.substr(wire.size() - 1));
  const auto message = frames.next();
  ASSERT_TRUE(message);
  EXPECT_EQ(message->kind, Kind::Text);
  EXPECT_EQ(message->payload, raw);
}

TEST(WebSocketFrames, JoinsFragmentsAndPassesControlFramesBetweenThem) {
  WebSocketFrames frames(kLimit);
  const std::string big(300, 'b');
  // A first byte without 0x80 leaves the message open: 02 starts it and 80 ends it. The ping in
  // between is complete at once, so it comes out before the message that began earlier.
  frames.feed(clientFrame(0x02, "ab") + clientFrame(0x89, "p") + clientFrame(0x80, big) +
              clientFrame(0x88, ""));
  auto ping = frames.next();
  ASSERT_TRUE(ping);
  EXPECT_EQ(ping->kind, Kind::Ping);
  EXPECT_EQ(ping->payload, "p");
  auto whole = frames.next();
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->kind, Kind::Binary);
  EXPECT_EQ(whole->payload, "ab" + big);
  auto close = frames.next();
  ASSERT_TRUE(close);
  EXPECT_EQ(close->kind, Kind::Close);
}

TEST(WebSocketFrames, FaultsOnFramesThatBreakTheRules) {
  struct Case {
    const char* what;
    std::string wire;
    WebSocketFrames::Fault fault;
  };
  const Case cases[] = {
      {"unmasked", bytes({0x81, 0x01, 'a'}), WebSocketFrames::Fault::Protocol},
      {"reserved bit", clientFrame(0xC1, "a"), WebSocketFrames::Fault::Protocol},
      {"unknown opcode", clientFrame(0x83, "a"), WebSocketFrames::Fault::Protocol},
      {"continuation with nothing to continue", clientFrame(0x80, "a"), WebSocketFrames::Fault::Protocol},
      {"fragmented ping", clientFrame(0x09, "a"), WebSocketFrames::Fault::Protocol},
      {"new message inside a fragmented one", clientFrame(0x01, "a") + clientFrame(0x81, "b"),
       WebSocketFrames::Fault::Protocol},
      {"over the limit", clientFrame(0x82, std::string(kLimit + 1, 'x')), WebSocketFrames::Fault::TooLarge},
      {"fragments over the limit", clientFrame(0x02, std::string(kLimit, 'x')) + clientFrame(0x80, "y"),
       WebSocketFrames::Fault::TooLarge},
  };
  for (const Case& c : cases) {
    // A new reader for each case, so no fault carries over to the next.
    WebSocketFrames frames(kLimit);
    frames.feed(c.wire);
    // Some cases go wrong only at their second frame, so everything readable is drained before the
    // fault is checked.
    while (frames.next()) {
    }
    EXPECT_EQ(frames.fault(), c.fault) << c.what;
  }
}

TEST(WebSocketFrames, ServerFramesAreUnmaskedWithTheShortestLength) {
  EXPECT_EQ(WebSocketFrames::frame(Kind::Binary, bytes({0x03, 0, 0, 0})), bytes({0x82, 0x04, 0x03, 0, 0, 0}));
  EXPECT_EQ(WebSocketFrames::frame(Kind::Close, bytes({0x03, 0xEA})), bytes({0x88, 0x02, 0x03, 0xEA}));
  // 300 is 01 2C, too long for the seven-bit form.
  EXPECT_EQ(WebSocketFrames::frame(Kind::Binary, std::string(300, 'x')).substr(0, 4),
            bytes({0x82, 126, 0x01, 0x2C}));
  // 70000 is 01 11 70, past the 65535 that two bytes can hold, so the length takes eight.
  EXPECT_EQ(WebSocketFrames::frame(Kind::Binary, std::string(70000, 'x')).substr(0, 10),
            bytes({0x82, 127, 0, 0, 0, 0, 0, 0x01, 0x11, 0x70}));
}

TEST(WebSocketFrames, AcceptKeyOfTheStandardsExample) {
  EXPECT_EQ(WebSocketFrames::acceptKey("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

}  // namespace
}  // namespace varnolo::server
