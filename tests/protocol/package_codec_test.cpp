#include "protocol/package_codec.hpp"

#include <gtest/gtest.h>

#include <string>

#include "protocol/bytes.hpp"

namespace varnolo::protocol {
namespace {

using testing::bytes;

TEST(PackageCodec, OutgoingHeadersHoldSevenBitGroups) {
  EXPECT_EQ(encodePackage(PackageType::kHeartbeat), bytes({0x03, 0x00, 0x00, 0x00}));
  EXPECT_EQ(encodePackage(PackageType::kHandshakeAck), bytes({0x02, 0x00, 0x00, 0x00}));
  EXPECT_EQ(encodePackage(PackageType::kData, "ab"), bytes({0x04, 0x00, 0x00, 0x02, 'a', 'b'}));

  struct Case {
    std::size_t length;
    std::string head;
  };
  const Case cases[] = {
      {127, bytes({0x04, 0x00, 0x00, 0x7F})},
      {128, bytes({0x04, 0x00, 0x01, 0x00})},
      {300, bytes({0x04, 0x00, 0x02, 0x2C})},
      {kMaxOutgoingBody, bytes({0x04, 0x7F, 0x7F, 0x7F})},
  };
  for (const auto& c : cases) {
    const auto package = encodePackage(PackageType::kData, std::string(c.length, 'x'));
    ASSERT_TRUE(package) << c.length;
    EXPECT_EQ(package->substr(0, 4), c.head) << c.length;
    EXPECT_EQ(package->size(), 4 + c.length);
  }
  EXPECT_FALSE(encodePackage(PackageType::kData, std::string(kMaxOutgoingBody + 1, 'x')));
}

TEST(PackageCodec, IncomingHeadersHoldTwentyFourBitLengths) {
  const auto head = decodeHead(bytes({0x04, 0x00, 0x01, 0x2C}));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->type, 4);
  EXPECT_EQ(head->bodyLength, 300u);
  EXPECT_EQ(decodeHead(bytes({0x04, 0x00, 0x00, 0x80}))->bodyLength, 128u);
  EXPECT_EQ(decodeHead(bytes({0x04, 0xFF, 0xFF, 0xFF}))->bodyLength, 16'777'215u);
  EXPECT_FALSE(decodeHead(bytes({0x04, 0x00, 0x00})));
}

TEST(PackageCodec, FrameSplitsIntoWholePackagesAndDropsACutRest) {
  const std::string frame = bytes({0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x02, 'h', 'i'});
  const auto two = splitFrame(frame);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].type, 3);
  EXPECT_TRUE(two[0].body.empty());
  EXPECT_EQ(two[1].type, 4);
  EXPECT_EQ(two[1].body, "hi");

  // Two bytes after a whole package are too few for a header.
  const std::string six = bytes({0x03, 0x00, 0x00, 0x00, 0x04, 0x00});
  const auto trailing = splitFrame(six);
  ASSERT_EQ(trailing.size(), 1u);
  EXPECT_EQ(trailing[0].type, 3);

  // A header that announces more than the frame holds: nothing, and the later bytes are not read either.
  EXPECT_TRUE(splitFrame(bytes({0x04, 0x00, 0x01, 0x00, 'x', 0x03, 0x00, 0x00, 0x00})).empty());
  EXPECT_TRUE(splitFrame({}).empty());
}

}  // namespace
}  // namespace varnolo::protocol
