/*
 * Runs the desktop WebSocket client against servers on loopback and checks which callbacks arrive,
 * how often and with what bytes. A test starts an action, then pumps the network and its servers
 * until a condition holds. To show that something does not happen, it goes on pumping for a quiet
 * span before it counts. Most callbacks land in a Heard record, which is declared ahead of the
 * socket so that it is destroyed after it.
 */
#include "platform/desktop/beast_websocket.hpp"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop_network.hpp"
#include "platform/desktop/pump.hpp"
#include "platform/desktop/temp_folder.hpp"
#include "platform/desktop/test_certificate.hpp"
#include "platform/desktop/websocket_test_server.hpp"

namespace varnolo::platform::desktop {
namespace {

using namespace std::chrono_literals;

constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kPath = "/";
// Long enough for a stray callback on loopback to show up.
constexpr auto kQuietSpan = 100ms;

// Everything one listener heard, in order.
struct Heard {
  struct Message {
    std::string bytes;
    bool binary = false;
    friend bool operator==(const Message&, const Message&) = default;
  };
  int opened = 0;
  int closed = 0;
  std::vector<Message> messages;
  std::vector<std::string> errors;

  // Counts callbacks of every kind, so one comparison can rule out strays: with opened at 1, a
  // total of 1 means no message, close or error came as well.
  [[nodiscard]] int events() const {
    return opened + closed + static_cast<int>(messages.size() + errors.size());
  }
  // The callbacks capture this, so the record must stay where it is and outlive whatever holds the
  // listener.
  WebSocketListener listener() {
    return {.onOpen = [this] { ++opened; },
            .onMessage =
                [this](std::string_view bytes, bool binary) {
                  // The view owns nothing, so the bytes are copied to remain valid after the
                  // callback returns.
                  messages.push_back({std::string(bytes), binary});
                },
            .onClose = [this] { ++closed; },
            .onError = [this](const std::string& reason) { errors.push_back(reason); }};
  }
};

// Gets a port that refuses connections: binding to port 0 makes the system pick a free one, and
// the acceptor stops listening when it is destroyed on return.
std::uint16_t closedPort() {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::make_address(kLoopback), 0});
  return acceptor.local_endpoint().port();
}

TEST(BeastWebSocket, TextFramesGoOutByteExactAndBinaryRepliesComeBackMarked) {
  Heard heard;
  WebSocketTestServer server;
  DesktopNetwork network(TlsOptions{});
  const auto socket = network.makeWebSocket();
  socket->connect(kLoopback, server.port(), false, kPath, heard.listener());
  EXPECT_FALSE(socket->open());
  // A send before the handshake finishes is refused, not queued; the frame count below would be 4
  // instead of 3 if "early" went out later.
  EXPECT_FALSE(socket->sendText("early"));
  ASSERT_TRUE(pumpUntil([&] { return heard.opened == 1; }, network, server))
      << ::testing::PrintToString(heard.errors);
  ASSERT_TRUE(socket->open());

  // A package of the bytes 03 00 00 00; bytes that are not UTF-8 at all; a text longer than a write buffer.
  constexpr std::size_t kLongText = 20000;
  // The explicit lengths keep the zero bytes. Without them the first string would end after 03,
  // with 1 byte instead of 4.
  const std::vector<std::string> sent{std::string("\x03\x00\x00\x00", 4),
                                      std::string("\xff\xfe\xc3\x28\x00z", 6),
                                      std::string(kLongText, '\x80')};
  for (const auto& bytes : sent) {
    EXPECT_TRUE(socket->sendText(bytes));
  }
  // Waiting for at least three replies lets the pump stop even if there are too many; the exact
  // counts below then catch the surplus and guard the indexing.
  ASSERT_TRUE(pumpUntil([&] { return heard.messages.size() >= sent.size(); }, network, server));

  ASSERT_EQ(server.log().frames.size(), sent.size());
  ASSERT_EQ(heard.messages.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(server.log().frames[i].bytes, sent[i]);
    // Frames leave marked as text even when they are not valid UTF-8, while the replies come back
    // marked as binary. The final flag, with a count of three, shows that the 20000 bytes were not
    // split into several frames.
    EXPECT_FALSE(server.log().frames[i].binary);
    EXPECT_TRUE(server.log().frames[i].final);
    EXPECT_EQ(heard.messages[i], (Heard::Message{sent[i], true}));
  }
  EXPECT_EQ(heard.closed, 0);
  EXPECT_TRUE(heard.errors.empty());
}

TEST(BeastWebSocket, ACloseFromTheServerIsTheLastCallback) {
  Heard heard;
  WebSocketTestServer server;
  DesktopNetwork network(TlsOptions{});
  const auto socket = network.makeWebSocket();
  socket->connect(kLoopback, server.port(), false, kPath, heard.listener());
  ASSERT_TRUE(pumpUntil([&] { return heard.opened == 1; }, network, server));

  socket->sendText(WebSocketTestServer::kCloseCommand);
  ASSERT_TRUE(pumpUntil([&] { return heard.closed == 1; }, network, server));
  // Keeps pumping after the close, so that a second close or a late error would have time to be
  // counted.
  pumpFor(kQuietSpan, network, server);
  EXPECT_EQ(heard.closed, 1);
  EXPECT_TRUE(heard.errors.empty());
  EXPECT_FALSE(socket->open());
  EXPECT_FALSE(socket->sendText("after"));
}

TEST(BeastWebSocket, TlsNeedsATrustedCertificateForTheHostName) {
  const TempFolder folder;
  const auto localhost = makeTestCertificate(folder.path(), "localhost", "DNS:localhost,IP:127.0.0.1", 1);
  const auto elsewhere = makeTestCertificate(folder.path(), "other.example", "DNS:other.example", 2);
  struct Case {
    const char* name;
    TestCertificate served;
    std::optional<std::filesystem::path> trusted;
    bool opens;
  };
  // Each failing case breaks one condition only: the second serves the right name without trusting
  // the certificate, and the third trusts the certificate although it names other.example while
  // the client connects to localhost.
  const std::vector<Case> cases{
      {"trusted and named", localhost, localhost.certificate, true},
      {"not trusted", localhost, std::nullopt, false},
      {"trusted for another name", elsewhere, elsewhere.certificate, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Heard heard;
    WebSocketTestServer server(c.served);
    DesktopNetwork network(TlsOptions{.extraCaFile = c.trusted});
    const auto socket = network.makeWebSocket();
    socket->connect("localhost", server.port(), true, kPath, heard.listener());
    // Waits for any callback, because success shows up as an open and failure as an error; waiting
    // for the open alone would run out in the failing cases.
    ASSERT_TRUE(pumpUntil([&] { return heard.events() > 0; }, network, server));
    if (c.opens) {
      ASSERT_EQ(heard.opened, 1) << ::testing::PrintToString(heard.errors);
      const std::string bytes("\x00\xff", 2);
      socket->sendText(bytes);
      ASSERT_TRUE(pumpUntil([&] { return !heard.messages.empty(); }, network, server));
      EXPECT_EQ(heard.messages.front(), (Heard::Message{bytes, true}));
    } else {
      EXPECT_EQ(heard.opened, 0);
      EXPECT_EQ(heard.errors.size(), 1U);
      EXPECT_FALSE(socket->open());
    }
  }
}

TEST(BeastWebSocket, ConnectDiscardsAPendingOrOpenConnection) {
  Heard pending;
  Heard first;
  Heard second;
  SilentTestServer silent;
  WebSocketTestServer server;
  DesktopNetwork network(TlsOptions{});
  const auto socket = network.makeWebSocket();

  // The handshake stays unanswered, so this connection is pending when it is replaced.
  socket->connect(kLoopback, silent.port(), false, kPath, pending.listener());
  // Once the silent server has accepted, TCP is connected and only the handshake is outstanding,
  // which is the state the next connect must replace.
  ASSERT_TRUE(pumpUntil([&] { return silent.accepted() == 1; }, network, silent));
  socket->connect(kLoopback, server.port(), false, kPath, first.listener());
  // The same socket drops the old connection as it makes the new one: the silent server has to see
  // its end closed, not just left idle.
  ASSERT_TRUE(
      pumpUntil([&] { return first.opened == 1 && silent.closedByClient() == 1; }, network, silent, server));

  socket->connect(kLoopback, server.port(), false, kPath, second.listener());
  ASSERT_TRUE(pumpUntil([&] { return second.opened == 1 && server.log().ended == 1; }, network, server));
  pumpFor(kQuietSpan, network, silent, server);
  // Replaced connections go quietly. The pending one reports nothing at all, and the first has
  // only its open, with no close or error when the second takes over.
  EXPECT_EQ(pending.events(), 0);
  EXPECT_EQ(first.events(), 1);
  EXPECT_EQ(second.events(), 1);
  EXPECT_TRUE(socket->open());
}

TEST(BeastWebSocket, CloseSendsWhatWasAcceptedAndThenReportsNothing) {
  Heard heard;
  WebSocketTestServer server;
  DesktopNetwork network(TlsOptions{});
  const auto socket = network.makeWebSocket();
  socket->connect(kLoopback, server.port(), false, kPath, heard.listener());
  ASSERT_TRUE(pumpUntil([&] { return heard.opened == 1; }, network, server));

  ASSERT_TRUE(socket->sendText("last words"));
  // There is no pumping between the send and the close, so the text may still be waiting here; it
  // must reach the server all the same.
  socket->close();
  EXPECT_FALSE(socket->open());
  EXPECT_FALSE(socket->sendText("too late"));
  ASSERT_TRUE(pumpUntil([&] { return server.log().ended == 1; }, network, server));
  pumpFor(kQuietSpan, network, server);
  ASSERT_EQ(server.log().frames.size(), 1U);
  EXPECT_EQ(server.log().frames.front().bytes, "last words");
  // The single event is the open: a close asked for by this side does not call onClose.
  EXPECT_EQ(heard.events(), 1);
}

TEST(BeastWebSocket, ASocketDestroyedByItsOwnCallbackReportsNothingMore) {
  WebSocketTestServer server;
  DesktopNetwork network(TlsOptions{});
  auto socket = network.makeWebSocket();
  int opened = 0;
  int messages = 0;
  socket->connect(kLoopback, server.port(), false, kPath,
                  {.onOpen = [&] { ++opened; },
                   .onMessage =
                       [&](std::string_view, bool) {
                         ++messages;
                         // Destroys the socket while its own callback is running. The count is
                         // raised first and nothing captured is used after the reset. The reply to
                         // "two" must then go unreported, leaving the count at 1.
                         socket.reset();
                       },
                   .onClose = [] { ADD_FAILURE() << "closed"; },
                   .onError = [](const std::string& reason) { ADD_FAILURE() << reason; }});
  ASSERT_TRUE(pumpUntil([&] { return opened == 1; }, network, server));
  socket->sendText("one");
  socket->sendText("two");
  ASSERT_TRUE(pumpUntil([&] { return server.log().ended == 1; }, network, server));
  pumpFor(kQuietSpan, network, server);
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(socket, nullptr);
}

TEST(BeastWebSocket, ARefusedConnectionReportsOneError) {
  Heard heard;
  DesktopNetwork network(TlsOptions{});
  const auto socket = network.makeWebSocket();
  socket->connect(kLoopback, closedPort(), false, kPath, heard.listener());
  ASSERT_TRUE(pumpUntil([&] { return heard.events() > 0; }, network));
  pumpFor(kQuietSpan, network);
  EXPECT_EQ(heard.opened, 0);
  EXPECT_EQ(heard.errors.size(), 1U);
  // One error and one event in total mean that a failed connect is not followed by a close
  // callback.
  EXPECT_EQ(heard.events(), 1);
  EXPECT_FALSE(socket->open());
}

}  // namespace
}  // namespace varnolo::platform::desktop
