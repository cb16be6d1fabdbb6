// The game's own protocol client against the local server, over real loopback sockets, in this one thread.

#include <gtest/gtest.h>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop_network.hpp"
#include "platform/random.hpp"
#include "protocol/client.hpp"
#include "protocol/request_ids.hpp"
#include "server/local_server.hpp"
#include "server/rules/routes.hpp"
#include "support/engine_fixture.hpp"

namespace varnolo::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using asio::ip::tcp;
using nlohmann::json;

// Every exchange here takes a moment on loopback; the budget only keeps a fault from hanging the run.
constexpr auto kBudget = std::chrono::seconds(5);

std::filesystem::path freshFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const auto folder = std::filesystem::path(::testing::TempDir()) /
                      (std::string("varnolo_e2e_") + test->test_suite_name() + "_" + test->name());
  std::filesystem::remove_all(folder);
  return folder;
}

struct Variant {
  const char* name;
  bool useGate;
  HandshakeOptions handshake;
};

class ClientAgainstServer : public varnolo::testing::EngineFixture,
                            public ::testing::WithParamInterface<Variant> {
 protected:
  ClientAgainstServer()
      : server_(LocalServerOptions{.dataDir = freshFolder(),
                                   .clock = serverClock_,
                                   .random = random_,
                                   .handshake = GetParam().handshake,
                                   .log = [this](std::string_view line) { serverLog_.emplace_back(line); }}) {
    client_ = protocol::makeClient(
        protocol::ClientDevices{network_, engine().scheduler(), engine().transitions(), *ids_,
                                [this](std::string_view line) { echo_.emplace_back(line); }},
        protocol::ClientOptions{.host = server_.host(),
                                .port = server_.wsPort(),
                                .useGate = GetParam().useGate,
                                .autoConnect = false});
    client_->on(std::string(protocol::kOnConnect), [this](const protocol::ClientEvent&) { ++connects_; });
    client_->on(std::string(protocol::kOnDisconnect),
                [this](const protocol::ClientEvent&) { ++disconnects_; });
  }

  // Turns the client's network, the server and the engine until `done` holds or the budget runs out. The
  // engine's clock follows the wall clock, so that the heartbeat's timers mean what they say.
  bool pumpUntil(const std::function<bool()>& done, asio::io_context* raw = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    while (!done()) {
      const auto now = std::chrono::steady_clock::now();
      if (now - start > kBudget) return false;
      network_.poll();
      server_.poll();
      if (raw != nullptr) {
        raw->restart();
        raw->poll();
      }
      advance(std::chrono::duration<double, std::milli>(now - last).count());
      last = now;
    }
    return true;
  }

  // The reply to one request, or nothing when none came in time.
  std::optional<json> ask(std::string_view route, const json& body) {
    std::optional<json> reply;
    client_->request(std::string(route), body, [&reply](const json& answer) { reply = answer; });
    if (!pumpUntil([&] { return reply.has_value(); })) return std::nullopt;
    return reply;
  }

  void connect() {
    client_->connect();
    ASSERT_TRUE(pumpUntil([this] { return connects_ > 0; })) << "no \"onc\"; the client said:\n" << echoed();
  }

  [[nodiscard]] bool echoedLine(std::string_view line) const {
    return std::ranges::find(echo_, line) != echo_.end();
  }
  [[nodiscard]] std::string echoed() const {
    std::string all;
    for (const auto& line : echo_) all += "  " + line + "\n";
    return all;
  }

  // The server's session that entered as `uid`; sessions are numbered from 1 as they open.
  [[nodiscard]] std::optional<SessionId> sessionOf(const std::string& uid) {
    for (SessionId id = 1; id <= 8; ++id) {
      if (server_.rules().playerOf(id) == uid) return id;
    }
    return std::nullopt;
  }

  platform::ManualClock serverClock_;  // never advanced: the server times nobody out here
  platform::Random random_{23};
  std::vector<std::string> serverLog_;
  std::vector<std::string> echo_;
  LocalServer server_;
  platform::desktop::DesktopNetwork network_{platform::TlsOptions{}};
  std::unique_ptr<protocol::RequestIds> ids_ = protocol::makeRequestIds();
  std::unique_ptr<protocol::Client> client_;  // last: it goes before the network it runs on
  int connects_ = 0;
  int disconnects_ = 0;
};

TEST_P(ClientAgainstServer, ConnectsAndEntersThenComesBackAsTheSamePlayer) {
  connect();
  if (GetParam().useGate) {
    // The gate answered over its own connection before the connector's handshake.
    EXPECT_TRUE(echoedLine("Gate : host found!")) << echoed();
  } else {
    EXPECT_FALSE(echoedLine("Gate : connecting to the gate server...")) << echoed();
  }
  // The gate's own connection is gone once it has answered.
  EXPECT_TRUE(pumpUntil([this] { return server_.rules().sessionCount() == 1; }))
      << server_.rules().sessionCount() << " sessions";

  const auto entered = ask(routes::kEntry, json::object());
  ASSERT_TRUE(entered) << echoed();
  ASSERT_TRUE((*entered)["uid"].is_string()) << entered->dump();
  ASSERT_TRUE((*entered)["secid"].is_string()) << entered->dump();
  EXPECT_EQ((*entered)["details"]["uid"], (*entered)["uid"]);
  EXPECT_EQ((*entered)["details"]["exists"], false);

  // Only a body the server read field by field keeps the id: a misread one makes a new guest. With the
  // protobuf variant on, this body travels as protobuf, which the server must decode.
  const auto again = ask(routes::kEntry, {{"uid", (*entered)["uid"]}, {"secid", (*entered)["secid"]}});
  ASSERT_TRUE(again) << echoed();
  EXPECT_EQ((*again)["uid"], (*entered)["uid"]);
  EXPECT_EQ((*again)["details"]["exists"], true);
  EXPECT_FALSE(again->contains("secid"));

  // A push reaches the client under its route name, a dictionary code having been read back into it.
  const auto session = sessionOf((*entered)["uid"]);
  ASSERT_TRUE(session);
  std::optional<json> chat;
  client_->on(std::string(routes::kChatPush), [&chat](const protocol::ClientEvent& e) { chat = e.data; });
  server_.rules().push(*session, routes::kChatPush, {{"text", "hello"}});
  server_.poll();
  ASSERT_TRUE(pumpUntil([&] { return chat.has_value(); })) << echoed();
  EXPECT_EQ((*chat)["text"], "hello");

  EXPECT_EQ(disconnects_, 0);
  EXPECT_TRUE(serverLog_.empty()) << serverLog_.front();
}

TEST_P(ClientAgainstServer, AGarbageFrameFromAnotherSocketLeavesTheClientServed) {
  connect();
  ASSERT_TRUE(ask(routes::kEntry, json::object()));

  asio::io_context rawIo;
  beast::websocket::stream<beast::tcp_stream> raw(rawIo);
  bool stepDone = false;
  beast::error_code stepError;
  const auto step = [&](auto start) {
    stepDone = false;
    start([&](beast::error_code ec, auto&&...) {
      stepDone = true;
      stepError = ec;
    });
    return pumpUntil([&] { return stepDone; }, &rawIo);
  };
  const tcp::endpoint endpoint(asio::ip::make_address(server_.host()), server_.wsPort());
  ASSERT_TRUE(step([&](auto done) { beast::get_lowest_layer(raw).async_connect(endpoint, done); }));
  ASSERT_FALSE(stepError) << stepError.message();
  ASSERT_TRUE(step([&](auto done) { raw.async_handshake(server_.host(), "/", done); }));
  ASSERT_FALSE(stepError) << stepError.message();
  raw.text(true);
  const std::string garbage = "\x7f{not a package";
  ASSERT_TRUE(step([&](auto done) { raw.async_write(asio::buffer(garbage), done); }));
  ASSERT_FALSE(stepError) << stepError.message();
  // The server closes the rogue connection: its read ends in an error, not a frame.
  beast::flat_buffer buffer;
  ASSERT_TRUE(step([&](auto done) { raw.async_read(buffer, done); }));
  EXPECT_TRUE(stepError);
  ASSERT_EQ(serverLog_.size(), 1U);
  EXPECT_NE(serverLog_[0].find("not whole packages"), std::string::npos) << serverLog_[0];

  const auto reply = ask(routes::kEntry, json::object());
  ASSERT_TRUE(reply) << echoed();
  EXPECT_TRUE((*reply)["details"]["uid"].is_string()) << reply->dump();
  EXPECT_EQ(server_.rules().sessionCount(), 1U);
  EXPECT_EQ(disconnects_, 0);
  EXPECT_TRUE(client_->isConnected());
}

INSTANTIATE_TEST_SUITE_P(
    Variants, ClientAgainstServer,
    ::testing::Values(Variant{"Plain", false, {}}, Variant{"ThroughTheGate", true, {}},
                      Variant{"DictionaryAndProtobuf", false,
                              HandshakeOptions{.routeDictionary = true, .protobuf = true}},
                      Variant{"GateDictionaryAndProtobuf", true,
                              HandshakeOptions{.routeDictionary = true, .protobuf = true}}),
    [](const ::testing::TestParamInfo<Variant>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace varnolo::server
