// The connection as its client sees it: handshake, heartbeat, states and automatic reconnection.

#include <gtest/gtest.h>

#include "protocol/client_fixture.hpp"
#include "protocol/heartbeat.hpp"

namespace varnolo::protocol {
namespace {

using nlohmann::json;
using testing::bytes;
using testing::cat;
using testing::kHandshakeAck;
using testing::kHeartbeat;

class Connection : public testing::ClientFixture {};

TEST_F(Connection, HandshakeThenAcknowledgementThenConnected) {
  auto client = makeClient(direct());
  client->connect();
  auto& s = socket();
  ASSERT_EQ(s.attempts.size(), 1u);
  EXPECT_EQ(s.attempts[0].host, "game.test");
  EXPECT_EQ(s.attempts[0].port, 700);
  EXPECT_FALSE(s.attempts[0].secure);
  EXPECT_EQ(s.attempts[0].path, "/");
  EXPECT_FALSE(client->isConnected());

  s.open();
  // Connected from the socket's opening on, before the handshake completes.
  EXPECT_TRUE(client->isConnected());
  ASSERT_EQ(s.sent.size(), 1u);
  EXPECT_EQ(s.sent[0],
            cat(bytes({0x01, 0x00, 0x00, 0x6E}),
                R"({"sys":{"protoVersion":"2zWPnSlRsRxjqgcU215Uxg==","rsa":{},"type":"js-websocket",)"
                R"("version":"0.0.1"},"user":{}})"));
  EXPECT_TRUE(heard().empty());

  s.receive(testing::accepted());
  ASSERT_EQ(s.sent.size(), 2u);
  EXPECT_EQ(s.sent[1], kHandshakeAck);
  EXPECT_EQ(heard(), std::vector<std::string>{"onc"});
}

TEST_F(Connection, RefusedHandshakeLosesTheConnectionAndRetries) {
  struct Case {
    json reply;
    const char* reason;
  };
  const Case cases[] = {
      {{{"code", 501}}, "client version not fullfill"},
      {{{"code", 500}}, "_handshake fail"},
      {"not a record", "_handshake fail"},
  };
  for (const auto& c : cases) {
    events.clear();
    auto client = makeClient(direct());
    client->connect();
    auto& s = socket();
    s.open();
    s.receive(testing::incomingHandshake(c.reply));
    ASSERT_EQ(heard(), std::vector<std::string>{"odis"}) << c.reply;
    EXPECT_EQ(events[0].data, (json{{"msg", {c.reason}}}));
    EXPECT_FALSE(client->isConnected());
    EXPECT_EQ(s.closes, 1);
    EXPECT_EQ(s.sent.size(), 1u) << "no acknowledgement after a refusal";
    const auto sockets = network.lines.size();
    advance(2000);
    EXPECT_EQ(network.lines.size(), sockets + 1) << "a fresh socket for the retry";
    EXPECT_EQ(socket().attempts.at(0).host, "game.test");
  }
}

TEST_F(Connection, HeartbeatAnswersAfterTheIntervalAndTimesOutWithoutReply) {
  auto client = makeClient(direct());
  client->connect();
  auto& s = openAccepted({{"heartbeat", 10}});
  const auto before = s.sent.size();
  s.receive(kHeartbeat);
  advance(9999);
  EXPECT_EQ(s.sent.size(), before);
  advance(1);
  ASSERT_EQ(s.sent.size(), before + 1);
  EXPECT_EQ(s.sent.back(), kHeartbeat);

  // The server answers: the check is cancelled and the next beat follows the interval.
  advance(5000);
  s.receive(kHeartbeat);
  advance(10000);
  EXPECT_EQ(s.sent.size(), before + 2);

  // No answer now: the deadline is 30 s after the beat, and the check waits a second more.
  advance(30999);
  EXPECT_EQ(heard(), std::vector<std::string>{"onc"});
  advance(1);
  EXPECT_EQ(heard(), (std::vector<std::string>{"onc", "odis"}));
  EXPECT_EQ(events.back().data, (json{{"msg", "Time out error"}}));
  EXPECT_EQ(s.closes, 1);
}

TEST_F(Connection, AFrameAfterTheBeatPushesTheDeadlinePastTheCheck) {
  auto client = makeClient(direct());
  client->connect();
  auto& s = openAccepted({{"heartbeat", 10}});
  s.receive(kHeartbeat);
  advance(10000);
  // A push 5 s after the beat moves the deadline 5 s beyond the check, which then fails at once.
  advance(5000);
  s.receive(testing::pushFrame("onChat", json::object()));
  advance(24999);
  EXPECT_EQ(heard().size(), 1u);
  advance(1);
  EXPECT_EQ(heard(), (std::vector<std::string>{"onc", "odis"}));
}

TEST_F(Connection, HeartbeatValuesFromTheReply) {
  struct Case {
    json reply;
    double interval;
    double timeout;
  };
  const Case cases[] = {
      {{{"sys", {{"heartbeat", 10}}}}, 10, 30},
      {{{"sys", {{"heartbeat", 10}, {"timeout", 12}}}}, 10, 12},
      {{{"sys", {{"heartbeat", 3}}}, {"user", {{"heartbeat", 10}}}}, 10, 50},
      {{{"sys", {{"heartbeat", 0}}}}, 0, 0},
      {{{"sys", {{"heartbeat", "10"}}}}, 0, 0},
  };
  for (const auto& c : cases) {
    RouteDictionary stored;
    stored.update(c.reply);
    Heartbeat heartbeat(
        scheduler, transitions, [] {}, [] {});
    heartbeat.onServerHeartbeat(stored);
    EXPECT_EQ(heartbeat.intervalSeconds(), c.interval) << c.reply;
    EXPECT_EQ(heartbeat.timeoutSeconds(), c.timeout) << c.reply;
  }
}

TEST_F(Connection, AnIntervalOfZeroSendsNoHeartbeats) {
  auto client = makeClient(direct());
  client->connect();
  auto& s = openAccepted({{"heartbeat", 0}});
  const auto before = s.sent.size();
  s.receive(kHeartbeat);
  advance(600000);
  EXPECT_EQ(s.sent.size(), before);
  EXPECT_EQ(heard(), std::vector<std::string>{"onc"});
}

TEST_F(Connection, ACloseCancelsTheHeartbeatTimers) {
  auto client = makeClient(direct());
  client->connect();
  auto& first = openAccepted({{"heartbeat", 10}});
  first.receive(kHeartbeat);
  advance(12000);  // the beat went out at 10 s; its check is due at 40 s
  first.closeFromServer();
  EXPECT_EQ(heard(), (std::vector<std::string>{"onc", "odis"}));
  advance(2000);
  // The next connection opens and shakes hands; a stale check would fail it at 40 s.
  openAccepted({{"heartbeat", 10}});
  EXPECT_TRUE(client->isConnected());
  advance(60000);
  EXPECT_EQ(heard(), (std::vector<std::string>{"onc", "odis", "onc"}));
  EXPECT_TRUE(client->isConnected());
}

TEST_F(Connection, SecondHandshakeSendsBackTheVersionsOfTheFirstReply) {
  auto client = makeClient(direct());
  client->connect();
  auto& first =
      openAccepted({{"useDict", true},
                    {"dict", {{"chat.send", 5}}},
                    {"dictVersion", "d7"},
                    {"useProto", true},
                    {"protos", {{"version", "p3"}, {"client", json::object()}, {"server", json::object()}}}});
  first.closeFromServer();
  advance(2000);
  auto& second = socket();
  second.open();
  const auto handshake = json::parse(second.sent.at(0).substr(4));
  EXPECT_EQ(handshake["sys"]["dictVersion"], "d7");
  EXPECT_EQ(handshake["sys"]["protoVersion"], "p3");
}

TEST_F(Connection, AFirstConnectionThatFailsReportsAnErrorAndDoesNotRetry) {
  auto client = makeClient(direct());
  client->connect();
  socket().fail("refused");
  EXPECT_EQ(heard(), std::vector<std::string>{"err"});
  EXPECT_EQ(events[0].data, (json{{"msg", "refused"}}));
  const auto sockets = network.lines.size();
  advance(60000);
  EXPECT_EQ(network.lines.size(), sockets);
  EXPECT_EQ(network.current(), nullptr);

  client->connect();
  socket().closeFromServer();
  EXPECT_EQ(heard(), (std::vector<std::string>{"err", "err"}));
}

TEST_F(Connection, ConnectWhileOpenIsRefused) {
  auto client = makeClient(direct());
  client->connect();
  auto& s = openAccepted();
  client->connect();
  EXPECT_TRUE(printed("already connected"));
  EXPECT_EQ(s.attempts.size(), 1u);
}

TEST_F(Connection, ANewConnectDiscardsThePendingSocket) {
  auto client = makeClient(direct());
  client->connect();
  client->connect();
  // Only one socket connects; what the first attempt would have reported is gone.
  std::size_t connecting = 0;
  for (const auto& line : network.lines) connecting += line->connecting() ? 1 : 0;
  EXPECT_EQ(connecting, 1u);
  socket().open();
  EXPECT_TRUE(client->isConnected());
}

TEST_F(Connection, LostConnectionRetriesAndKeepsTls) {
  auto client = makeClient(direct(true));
  client->connect();
  EXPECT_TRUE(socket().attempts.at(0).secure);
  openAccepted();
  socket().fail("reset by peer");
  EXPECT_EQ(heard(), (std::vector<std::string>{"onc", "odis"}));
  EXPECT_EQ(events.back().data, (json{{"msg", "reset by peer"}}));
  advance(1999);
  EXPECT_EQ(network.current(), nullptr);
  advance(1);
  auto& retry = socket();
  EXPECT_EQ(retry.attempts.at(0).host, "game.test");
  EXPECT_EQ(retry.attempts.at(0).port, 700);
  EXPECT_TRUE(retry.attempts.at(0).secure);

  // The retry fails in the closed state: an error is silent, a close asks for another paced retry.
  retry.fail("still down");
  EXPECT_EQ(heard().size(), 2u);
  advance(60000);
  EXPECT_EQ(network.current(), nullptr);
}

TEST_F(Connection, RetryAfterACloseInTheClosedStateIsPaced) {
  auto client = makeClient(direct());
  client->connect();
  openAccepted();
  socket().closeFromServer();
  advance(2000);
  // The retry started at 2 s and closes 1 s later: the next one waits 20,000,000 / 1000 ms.
  advance(1000);
  socket().closeFromServer();
  EXPECT_EQ(heard(), (std::vector<std::string>{"onc", "odis"}));
  advance(19999);
  EXPECT_EQ(network.current(), nullptr);
  advance(1);
  EXPECT_NE(network.current(), nullptr);
}

TEST_F(Connection, WithoutAutoConnectALostConnectionIsNotRetried) {
  auto options = direct();
  options.autoConnect = false;
  auto client = makeClient(options);
  client->connect();
  openAccepted();
  socket().closeFromServer();
  EXPECT_EQ(heard(), (std::vector<std::string>{"onc", "odis"}));
  const auto sockets = network.lines.size();
  advance(120000);
  EXPECT_EQ(network.lines.size(), sockets);
}

TEST_F(Connection, DisconnectGivesOdisThenErrorAfterTheRetryFindsNoHost) {
  auto client = makeClient(direct());
  client->connect();
  auto& s = openAccepted();
  client->disconnect();
  EXPECT_EQ(s.closes, 1);
  // The close is reported from the loop, as the platform would report it.
  EXPECT_TRUE(client->isConnected());
  advance(0);
  EXPECT_FALSE(client->isConnected());
  EXPECT_EQ(heard(), (std::vector<std::string>{"onc", "odis"}));
  advance(2000);
  EXPECT_EQ(heard(), (std::vector<std::string>{"onc", "odis", "err"}));
  EXPECT_TRUE(printed("host not found"));
}

TEST_F(Connection, CleanTellsItsOwnListenersThenForgetsThem) {
  auto client = makeClient(direct());
  client->connect();
  openAccepted();
  client->clean();
  EXPECT_EQ(heard(), (std::vector<std::string>{"onc", "odis"}));
  EXPECT_TRUE(events.back().data.is_null());
  advance(60000);
  EXPECT_EQ(heard().size(), 2u);
  client->connect();
  EXPECT_TRUE(printed("host/port not found"));
}

TEST_F(Connection, ClientMayBeDestroyedFromItsOwnListener) {
  auto client = makeClient(direct());
  client->on("odis", [&client](const ClientEvent&) { client.reset(); });
  client->connect();
  auto& s = openAccepted({{"heartbeat", 10}});
  s.receive(kHeartbeat);
  s.closeFromServer();
  EXPECT_EQ(client, nullptr);
  advance(60000);
}

}  // namespace
}  // namespace varnolo::protocol
