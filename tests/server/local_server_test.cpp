/*
 * Runs a LocalServer and its clients in one thread over loopback, with WebSocket clients that
 * speak the game's framed packages and plain HTTP requests to the file store. A client operation
 * is started as an asynchronous call on the Pump's io_context, and the Pump then polls server and
 * client by turns until its completion handler has run. The fixture owns the data folder, the
 * clock, the server and the Pump, and start() replaces the last two together, because a Pump holds
 * a reference to its server. Clients and HTTP streams live on the Pump's io_context, so they have
 * to be gone before start() is called again.
 */
#include "server/local_server.hpp"

#include <gtest/gtest.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <fstream>

#include "platform/archive.hpp"
#include "protocol/bytes.hpp"
#include "server/client_bytes.hpp"
#include "server/rules/routes.hpp"

namespace varnolo::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using asio::ip::tcp;
using nlohmann::json;

// No step of these tests takes more than a moment on loopback; this only keeps a fault from hanging the run.
constexpr auto kStepDeadline = std::chrono::seconds(10);
// Handed to the server's waitAndPoll on each turn of a step. The client's io_context runs between
// those calls, so time spent waiting there delays the client's side.
constexpr auto kTurn = std::chrono::milliseconds(2);

// Clears what an earlier run left under the same name, so that players stored then cannot turn up
// in this one. The path is returned without the folder being created.
std::filesystem::path freshFolder(const std::string& name) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / ("varnolo_server_" + name);
  std::filesystem::remove_all(folder);
  return folder;
}

// Runs the server and a client's io_context by turns, in this one thread, until the client's step is done.
class Pump {
 public:
  explicit Pump(LocalServer& server) : server_(server) {}
  asio::io_context& io() { return io_; }

  // The callable gets a completion handler and must start one asynchronous operation with it. The
  // handler takes whatever follows the error code, such as a byte count, and drops it, so connect,
  // handshake, read and write all fit.
  template <class Start>
  beast::error_code step(Start start) {
    bool done = false;
    // Set beforehand, so that a step whose handler has not run by the deadline reports a failure
    // and not success.
    beast::error_code result = asio::error::timed_out;
    start([&](beast::error_code ec, auto&&...) {
      done = true;
      result = ec;
    });
    const auto deadline = std::chrono::steady_clock::now() + kStepDeadline;
    while (!done && std::chrono::steady_clock::now() < deadline) {
      server_.waitAndPoll(kTurn);
      // An io_context that runs out of work in poll() counts as stopped and would run no further
      // handlers until it is restarted.
      io_.restart();
      io_.poll();
    }
    return result;
  }

 private:
  LocalServer& server_;
  asio::io_context io_;
};

// A game's connection as the client writes it: text frames out, binary frames in.
class TestClient {
 public:
  // Connects the TCP socket first and then upgrades it to a WebSocket, as two separate steps. A
  // failure in either is recorded with EXPECT, so construction still finishes.
  TestClient(Pump& pump, std::uint16_t port) : pump_(pump), ws_(pump.io()) {
    const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    EXPECT_FALSE(pump_.step([&](auto done) { beast::get_lowest_layer(ws_).async_connect(endpoint, done); }));
    EXPECT_FALSE(pump_.step([&](auto done) { ws_.async_handshake("127.0.0.1", "/", done); }));
    ws_.text(true);
    // Without this, Beast may split a long message over several WebSocket frames; here one write
    // is one frame.
    ws_.auto_fragment(false);
  }

  // True means that the write finished, which says nothing of what the server made of the frame.
  // The buffer refers to the caller's string, which lives until the step has returned.
  bool send(const std::string& frame) {
    return !pump_.step([&](auto done) { ws_.async_write(asio::buffer(frame), done); });
  }

  // The next binary frame; nothing once the server has closed.
  std::optional<std::string> read() {
    beast::flat_buffer buffer;
    // An error of whatever kind ends up as nothing, a closed connection and a passed deadline
    // alike.
    if (pump_.step([&](auto done) { ws_.async_read(buffer, done); })) return std::nullopt;
    EXPECT_TRUE(ws_.got_binary());
    return beast::buffers_to_string(buffer.data());
  }

  // Handshake and acknowledgement; the handshake reply.
  json open() {
    send(testing::clientHandshake());
    const auto reply = read();
    send(testing::clientPackage(PackageType::HandshakeAck));
    // This answer to the acknowledgement has to be taken off the connection here, or the next
    // read() would get it in place of a response.
    EXPECT_EQ(read(), testing::bytes({0x03, 0, 0, 0}));
    // With exceptions off, a malformed reply becomes a discarded value, and a missing one becomes
    // null, so the caller's own checks fail instead of the test throwing.
    return reply ? json::parse(testing::readServerPackage(*reply)->body, nullptr, false) : json();
  }

  // Takes the very next frame as the response, so nothing else may be waiting on the connection
  // when it is called.
  json request(int id, std::string_view route, const json& body) {
    send(testing::clientJsonRequest(id, route, body));
    const auto reply = read();
    return reply ? testing::responseBody(*reply, id) : json();
  }

 private:
  Pump& pump_;
  beast::websocket::stream<beast::tcp_stream> ws_;
};

struct LocalServerFixture : ::testing::Test {
  // The folder is named after the running test, so two tests of this suite do not share stored
  // players.
  explicit LocalServerFixture(HandshakeOptions handshake = {}) {
    dataDir = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    start(handshake);
  }
  // The Pump goes first because it refers to the server, and the old server is gone before the new
  // one is built over the same folder. The folder's contents stay, which is what the restart test
  // relies on.
  void start(HandshakeOptions handshake = {}, bool offerAccounts = false) {
    pump.reset();
    server.reset();
    server.emplace(LocalServerOptions{.dataDir = dataDir,
                                      .clock = clock,
                                      .random = random,
                                      .handshake = handshake,
                                      .offerAccounts = offerAccounts});
    pump.emplace(*server);
  }

  std::filesystem::path dataDir;
  // Tests move the server's time with advance(), while the Pump's deadline runs on the real steady
  // clock, so neither disturbs the other.
  platform::ManualClock clock;
  // A fixed seed keeps the random choices the same from run to run.
  platform::Random random{11};
  // Declared before the Pump, so that it is destroyed after it.
  std::optional<LocalServer> server;
  std::optional<Pump> pump;
};

TEST_F(LocalServerFixture, PrintsTheSettingsThatReachIt) {
  const json settings = json::parse(server->clientSettingsJson());
  EXPECT_EQ(settings["server"], (json{{"host", "127.0.0.1"}, {"port", server->wsPort()}, {"secure", false}}));
  EXPECT_EQ(settings["fileStore"]["url"], "http://127.0.0.1:" + std::to_string(server->httpPort()) + "/");
  EXPECT_EQ(settings["fileStore"]["probePort"], server->httpPort());
  EXPECT_FALSE(settings.contains("localAccounts")) << "a game's own server offers its accounts to it alone";
  EXPECT_NE(server->wsPort(), 0);
  EXPECT_NE(server->wsPort(), server->httpPort());
}

TEST_F(LocalServerFixture, ServesTwoClientsAtOnceAndKeepsPlayersAcrossARestart) {
  json firstReply;
  {
    TestClient first(*pump, server->wsPort());
    TestClient second(*pump, server->wsPort());
    // Interleaved, so that each answer must reach its own connection.
    first.send(testing::clientHandshake());
    second.send(testing::clientHandshake());
    // Read in the opposite order to the sends, so that an answer put on the wrong connection, or
    // held up behind the other client, would show.
    ASSERT_TRUE(second.read());
    ASSERT_TRUE(first.read());
    first.send(testing::clientPackage(PackageType::HandshakeAck));
    second.send(testing::clientPackage(PackageType::HandshakeAck));
    EXPECT_EQ(first.read(), testing::bytes({0x03, 0, 0, 0}));
    EXPECT_EQ(second.read(), testing::bytes({0x03, 0, 0, 0}));
    first.send(testing::clientJsonRequest(1, routes::kEntry, json::object()));
    second.send(testing::clientJsonRequest(1, routes::kEntry, json::object()));
    const json secondReply = testing::responseBody(second.read().value_or(""), 1);
    firstReply = testing::responseBody(first.read().value_or(""), 1);
    ASSERT_TRUE(firstReply["uid"].is_string());
    ASSERT_TRUE(secondReply["uid"].is_string());
    EXPECT_NE(firstReply["uid"], secondReply["uid"]);
    EXPECT_NE(firstReply["secid"], secondReply["secid"]);
    EXPECT_EQ(firstReply["secid"].get<std::string>().size(), 32U);
  }

  // The clients' sockets went with their own io_context; a new server starts over the same folder.
  start();
  TestClient again(*pump, server->wsPort());
  again.open();
  // The first server is gone, so the player can be found again only through what it left in the
  // data folder.
  const json reply =
      again.request(2, routes::kEntry, {{"uid", firstReply["uid"]}, {"secid", firstReply["secid"]}});
  EXPECT_EQ(reply["uid"], firstReply["uid"]);
  EXPECT_EQ(reply["details"]["exists"], true);
}

TEST_F(LocalServerFixture, AGarbageFrameClosesThatClientAndTheServerGoesOn) {
  TestClient steady(*pump, server->wsPort());
  steady.open();
  TestClient rogue(*pump, server->wsPort());
  rogue.send("garbage");
  EXPECT_FALSE(rogue.read());

  EXPECT_TRUE(steady.request(1, routes::kEntry, json::object())["uid"].is_string());
  TestClient later(*pump, server->wsPort());
  EXPECT_EQ(later.open()["code"], 200);
  // The two are the steady client and the later one; the session of the client that sent garbage
  // no longer counts.
  EXPECT_EQ(server->rules().sessionCount(), 2U);
}

TEST_F(LocalServerFixture, ClosesAClientThatStaysSilentPastTheTimeOut) {
  TestClient quiet(*pump, server->wsPort());
  quiet.open();
  // This comes to 40,001 ms, one past the whole allowance. The jump itself closes nothing: the
  // server notices when the next read polls it.
  clock.advance((10 + 30) * 1000 + 1);
  EXPECT_FALSE(quiet.read());
  EXPECT_EQ(server->rules().sessionCount(), 0U);
}

// The option goes through the base constructor, since that is where the server is started.
struct ProtobufServer : LocalServerFixture {
  ProtobufServer() : LocalServerFixture(HandshakeOptions{.protobuf = true}) {}
};

// WebSocket text is supposed to be UTF-8, so the server must take these frames without insisting
// on it. In the body, 0x28 is 5 * 8 + 0, field 5 as a varint; 0xAC gives the low seven bits, 44,
// and 0x02 adds 2 * 128, which makes 300.
TEST_F(ProtobufServer, TakesTextFramesWhoseProtobufBodiesAreNotUtf8) {
  TestClient client(*pump, server->wsPort());
  EXPECT_EQ(client.open()["sys"]["useProto"], true);
  // Tag 5 v = 300: the bytes AC 02 are not UTF-8.
  client.send(testing::clientRequest(1, routes::kEntry, testing::bytes({0x28, 0xAC, 0x02}), false));
  const auto reply = client.read();
  ASSERT_TRUE(reply);
  EXPECT_TRUE(testing::responseBody(*reply, 1)["uid"].is_string());
}

struct Fetched {
  unsigned status = 0;
  std::string body;
};

// Opens a connection of its own for the one request; the stream closes it on return.
Fetched fetch(Pump& pump, std::uint16_t port, http::verb method, const std::string& target) {
  beast::tcp_stream stream(pump.io());
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
  EXPECT_FALSE(pump.step([&](auto done) { stream.async_connect(endpoint, done); }));
  http::request<http::empty_body> request(method, target, 11);
  request.set(http::field::host, "127.0.0.1");
  EXPECT_FALSE(pump.step([&](auto done) { http::async_write(stream, request, done); }));
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  // Raises Beast's own limit to 16 * 1,048,576 = 16,777,216 bytes, so that the picture archive
  // fits.
  parser.body_limit(std::size_t{16} << 20);
  // A HEAD response may announce a length but carries no body, and without this the parser would
  // wait for bytes that never come.
  parser.skip(method == http::verb::head);
  EXPECT_FALSE(pump.step([&](auto done) { http::async_read(stream, buffer, parser, done); }));
  return {parser.get().result_int(), parser.get().body()};
}

TEST_F(LocalServerFixture, FileStoreServesTheStartFilesAndNothingElse) {
  TestClient player(*pump, server->wsPort());
  player.open();
  const json entered = player.request(1, routes::kEntry, json::object());
  const std::uint16_t port = server->httpPort();

  const Fetched status = fetch(*pump, port, http::verb::get, "/vrnkeyfile/key.txt");
  EXPECT_EQ(status.status, 200U);
  EXPECT_EQ(json::parse(status.body)["test"], false);
  EXPECT_EQ(fetch(*pump, port, http::verb::get, "/vrnkeyfile/fileios.txt").body, status.body);

  const Fetched leaderboard = fetch(*pump, port, http::verb::get, "/leaderboard/leaderboard.txt?t=1");
  EXPECT_EQ(leaderboard.status, 200U);
  // Just the first line is parsed as JSON. Without a line break find() gives npos, and substr()
  // then takes the whole text.
  const json rows = json::parse(leaderboard.body.substr(0, leaderboard.body.find('\n')));
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0], (json{{"user_id", entered["uid"]}, {"username", "Guest"}, {"g", 0}}));

  EXPECT_EQ(fetch(*pump, port, http::verb::get, "/aa/donotdelete.txt").status, 200U);
  EXPECT_EQ(fetch(*pump, port, http::verb::head, "/aa/donotdelete.txt").status, 200U);
  EXPECT_EQ(fetch(*pump, port, http::verb::get, "/players.json").status, 404U);
  EXPECT_EQ(fetch(*pump, port, http::verb::get, "/aa/").status, 404U);
  EXPECT_EQ(fetch(*pump, port, http::verb::post, "/aa/donotdelete.txt").status, 405U);

  // The archive at the entry's link unpacks into the whole picture and its hundred tiles.
  const std::string link = entered["details"]["progress"]["link"];
  // The store's address ends in a slash, so cutting it off the link takes the slash too, and the
  // fetch below puts it back.
  const std::string prefix = server->fileStoreUrl();
  ASSERT_EQ(link.substr(0, prefix.size()), prefix);
  const Fetched archive = fetch(*pump, port, http::verb::get, "/" + link.substr(prefix.size()));
  ASSERT_EQ(archive.status, 200U);
  const auto zipFile = dataDir / "challenge.zip";
  // The temporary stream is closed at the end of this statement, so the archive is complete on
  // disk before it is unpacked.
  std::ofstream(zipFile, std::ios::binary) << archive.body;
  const auto unpacked = platform::unzip(zipFile, dataDir / "challenge");
  ASSERT_TRUE(std::holds_alternative<std::vector<std::filesystem::path>>(unpacked));
  const auto& names = std::get<std::vector<std::filesystem::path>>(unpacked);
  ASSERT_EQ(names.size(), 101U);
  EXPECT_EQ(names.front(), "Fullimage.png");
  // Numbers are padded to two digits, so tile 100 is last by number although its name sorts before
  // tile 11.
  EXPECT_EQ(names[1], "Weeklyimage_01.png");
  EXPECT_EQ(names.back(), "Weeklyimage_100.png");
}

// What a game beside the server's own process does: it fetches the accounts over HTTP, then signs in on its
// WebSocket with the token it was given, and with no one else's.
TEST_F(LocalServerFixture, OffersItsAccountsOverHttpWithTokensThatSignInOnTheWebSocket) {
  // A server started without offerAccounts has nothing at this path; the restart below turns the
  // offer on before any client connects.
  EXPECT_EQ(fetch(*pump, server->httpPort(), http::verb::get, "/local-accounts").status, 404U);
  start({}, true);
  EXPECT_EQ(json::parse(server->clientSettingsJson())["localAccounts"],
            server->fileStoreUrl() + "local-accounts");
  const auto offered = [&] {
    const Fetched offer = fetch(*pump, server->httpPort(), http::verb::get, "/local-accounts");
    EXPECT_EQ(offer.status, 200U);
    return json::parse(offer.body, nullptr, false)["accounts"];
  };
  const json first = offered();
  const json second = offered();
  ASSERT_EQ(first.size(), 3U);
  EXPECT_EQ(first[0]["kind"], "social");
  EXPECT_EQ(first[0]["name"], "Ada");
  EXPECT_EQ(first[2]["kind"], "games");
  EXPECT_TRUE(first[0]["picture"].get<std::string>().starts_with(server->fileStoreUrl()));
  EXPECT_NE(first[0]["token"], second[0]["token"]);

  TestClient player(*pump, server->wsPort());
  player.open();
  (void)player.request(1, routes::kEntry, json::object());
  const auto check = [&](int id, const json& account, const json& token) {
    return player.request(id, routes::kIsConnectedUser,
                          {{"sid", account["id"]}, {"fbToken", token}, {"loginType", "f"}});
  };
  // Tokens of the first and the second offer both work, so a later offer does not cancel an
  // earlier one. A token given for one account fails for another.
  EXPECT_EQ(check(2, first[0], first[0]["token"])["isError"], false);
  EXPECT_EQ(check(3, second[1], second[1]["token"])["isError"], false);
  EXPECT_EQ(check(4, first[0], first[1]["token"])["isError"], true);
  EXPECT_EQ(player.request(5, routes::kIsConnectedUser, {{"code", first[2]["token"]}})["isError"], false);
  // Nothing the offer handed out is in the players file.
  std::ifstream in(dataDir / LocalServer::kPlayersFile);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(stored.find(first[0]["token"].get<std::string>()), std::string::npos);
}

}  // namespace
}  // namespace varnolo::server
