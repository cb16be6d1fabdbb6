#include <gtest/gtest.h>

#include "protocol/client_fixture.hpp"
#include "protocol/gate_lookup.hpp"

namespace varnolo::protocol {
namespace {

using nlohmann::json;
using testing::bytes;
using testing::cat;
using testing::incoming;

class Gate : public testing::ClientFixture {
 protected:
  static ClientOptions viaGate() {
    ClientOptions o;
    o.host = "gate.test";
    o.port = 3014;
    o.secure = true;
    return o;  // the gate is asked unless turned off
  }
  static std::string gateReply(const json& body) {
    return incoming(4, cat(bytes({0x04, 0x04}), body.dump()));
  }
};

TEST_F(Gate, QueryLiteral) {
  EXPECT_EQ(gateQueryPackage(),
            cat(cat(bytes({0x04, 0x00, 0x00, 0x30, 0x00, 0x04, 0x1B}), "gate.gateHandler.queryEntry"),
                R"({"uid":"quenvora"})"));
}

TEST_F(Gate, AsksTheGateThenConnectsToTheServerItNames) {
  auto client = makeClient(viaGate());
  client->connect();
  auto& gate = socket();
  ASSERT_EQ(gate.attempts.size(), 1u);
  EXPECT_EQ(gate.attempts[0].host, "gate.test");
  EXPECT_EQ(gate.attempts[0].port, 3014);
  EXPECT_FALSE(gate.attempts[0].secure);
  gate.open();
  EXPECT_FALSE(client->isConnected());
  ASSERT_EQ(gate.sent.size(), 1u);
  EXPECT_EQ(gate.sent[0].substr(0, 4), bytes({0x01, 0x00, 0x00, 0x6E}));

  // The handshake reply and the answer in one frame.
  gate.receive(cat(testing::accepted({{"heartbeat", 1}, {"useDict", true}, {"dict", {{"x", 1}}}}),
                   gateReply({{"code", 200}, {"host", "game.test"}, {"port", 3050}})));
  ASSERT_EQ(gate.sent.size(), 3u);
  EXPECT_EQ(gate.sent[1], testing::kHandshakeAck);
  EXPECT_EQ(gate.sent[2], gateQueryPackage());
  EXPECT_GE(gate.closes, 1);
  auto& game = socket();
  ASSERT_NE(&game, &gate);
  EXPECT_EQ(game.attempts.at(0).host, "game.test");
  EXPECT_EQ(game.attempts.at(0).port, 3050);
  EXPECT_TRUE(game.attempts.at(0).secure);
  advance(0);  // the gate's close calls nothing
  EXPECT_TRUE(heard().empty());

  openAccepted();
  EXPECT_EQ(heard(), std::vector<std::string>{"onc"});
  // After a loss the retry goes to the named server, without the gate.
  socket().closeFromServer();
  advance(2000);
  EXPECT_EQ(socket().attempts.back().host, "game.test");
  EXPECT_EQ(socket().attempts.back().port, 3050);
}

TEST_F(Gate, AnotherCodeWaitsAndTheCloseEndsTheLookupAsAnError) {
  auto client = makeClient(viaGate());
  client->connect();
  auto& gate = socket();
  gate.open();
  gate.receive(testing::accepted());
  gate.receive(gateReply({{"code", 500}}));
  gate.receive(incoming(4, "\x04"));  // cut: no effect either
  EXPECT_TRUE(heard().empty());
  gate.closeFromServer();
  EXPECT_EQ(heard(), std::vector<std::string>{"err"});
  EXPECT_TRUE(printed("host and port not found"));
}

TEST_F(Gate, ARefusedHandshakeSendsNothingMore) {
  auto client = makeClient(viaGate());
  client->connect();
  auto& gate = socket();
  gate.open();
  gate.receive(cat(testing::incomingHandshake({{"code", 501}}),
                   gateReply({{"code", 200}, {"host", "h"}, {"port", 1}})));
  EXPECT_EQ(gate.sent.size(), 1u);
  gate.fail("gone");
  EXPECT_EQ(heard(), std::vector<std::string>{"err"});
}

TEST_F(Gate, ANewConnectReplacesALookupUnderWay) {
  auto options = viaGate();
  auto client = makeClient(options);
  client->connect();
  client->connect();
  std::size_t connecting = 0;
  for (const auto& line : network.lines) connecting += line->connecting() ? 1 : 0;
  EXPECT_EQ(connecting, 1u);
  auto& gate = socket();
  gate.open();
  gate.receive(cat(testing::accepted(), gateReply({{"code", 200}, {"host", "game.test"}, {"port", 3050}})));
  openAccepted();
  EXPECT_EQ(heard(), std::vector<std::string>{"onc"});
}

}  // namespace
}  // namespace varnolo::protocol
