/*
 * Runs scripted games against a LocalServer in the same process and checks joining, rejoining,
 * status messages and the offline screen. The fixture holds both ends: startGame hooks the
 * server's poll into the game's frame callback, so the server is served while the game's frames
 * run. A test starts the server first, reads back the ports it got and builds the game settings
 * from them. Scripts then drive the game on a virtual loop, and the assertions read the player
 * state and the link.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "game/account/player_state.hpp"
#include "platform/desktop/desktop_network.hpp"
#include "platform/system_clock.hpp"
#include "server/local_server.hpp"
#include "support/test_game.hpp"

namespace varnolo {
namespace {

// Real seconds a rejoin may take: the reconnection waits a few seconds before it tries again.
constexpr int kRejoinFrames = 20 * 30;

// The game against the local server over real loopback sockets: the player's first start, a restart, a
// server that dies and comes back, the status file's messages and a network that is not there.
class ServerLinkJourney : public ::testing::Test {
 protected:
  // mkdtemp writes the final name over the X characters in place, which is why the path is first
  // copied into a string that can be changed. The fixed seed gives each test the same starting
  // random state.
  ServerLinkJourney() : network_(platform::TlsOptions{}), random_(11) {
    std::string folder = (std::filesystem::temp_directory_path() / "varnolo-server-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot make a folder");
    serverData_ = folder;
  }
  // The game goes first, while the server it talks to still exists, and the folder goes last, once
  // no server is using it. Passing an error code keeps remove_all from throwing out of the
  // destructor.
  ~ServerLinkJourney() override {
    game_.reset();
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(serverData_, ec);
  }

  // Port 0 lets the system pick a free port, which the tests read back from the server. A restart
  // passes the earlier numbers, since the running game still holds them in its settings. The new
  // server is built before the assignment drops an old one, so reset server_ first when reusing
  // ports, or the old sockets still hold them.
  void startServer(server::StatusFile status = {}, std::uint16_t wsPort = 0, std::uint16_t httpPort = 0) {
    server_ = std::make_unique<server::LocalServer>(server::LocalServerOptions{.dataDir = serverData_,
                                                                               .wsPort = wsPort,
                                                                               .httpPort = httpPort,
                                                                               .clock = serverClock_,
                                                                               .random = random_,
                                                                               .status = status});
  }
  // Both addresses point at loopback without TLS. The HTTP port goes in twice, in the file store's
  // link and as the port to probe, and the two must agree.
  game::GameSettings settingsFor(std::uint16_t wsPort, std::uint16_t httpPort) const {
    game::GameSettings s;
    s.server = game::ServerAddress{"127.0.0.1", wsPort, false};
    s.fileStore = game::FileStore{"http://127.0.0.1:" + std::to_string(httpPort) + "/", httpPort};
    return s;
  }
  // The loop is bound to the game it was made from, so a new game gets a new loop here as well.
  void startGame(game::GameSettings settings) {
    game_ = std::make_unique<testing::TestGame>(testing::TestGame::Options{.settings = std::move(settings),
                                                                           .preferences = &preferences_,
                                                                           .network = &network_,
                                                                           .credentials = &credentials_,
                                                                           .eachFrame = [this] {
                                                                             // The callback looks server_ up again on each frame,
                                                                             // so a test may drop or replace the server under a
                                                                             // running game. With no server the frame simply goes
                                                                             // on.
                                                                             if (server_) server_->poll();
                                                                           }});
    loop_ = std::make_unique<testing::TestGame::VirtualLoop>(*game_);
  }
  // A failing ASSERT here ends play and not the calling test, which goes on to its next line with
  // the failure already recorded.
  void play(const std::string& script) {
    std::ostringstream out, errors;
    tools::ScriptDriver driver(game_->engine(), *loop_, {}, out);
    std::istringstream in(script);
    ASSERT_TRUE(driver.runAll(in, "journey", errors)) << errors.str();
  }
  // Empty stands both for no player state and for a state without an id, so a test that compares
  // ids should first know that one was given, as by the "guest" check below.
  std::string playerId() const {
    const auto* state = game_->game().playerState();
    return state != nullptr && state->localId() ? *state->localId() : "";
  }

  // The game receives the addresses of network_, preferences_ and credentials_, so they stand
  // before game_ and are destroyed after it. They also outlive game_.reset(), which is what makes
  // a second game act as the same device after a restart.
  platform::desktop::DesktopNetwork network_;
  platform::SystemClock serverClock_;
  platform::Random random_;
  platform::MemoryPreferenceStore preferences_;
  platform::MemoryCredentialStore credentials_;
  std::filesystem::path serverData_;
  std::unique_ptr<server::LocalServer> server_;
  std::unique_ptr<testing::TestGame> game_;
  std::unique_ptr<testing::TestGame::VirtualLoop> loop_;
};

TEST_F(ServerLinkJourney, FirstStartGetsAnIdAndARestartPresentsIt) {
  startServer();
  const auto settings = settingsFor(server_->wsPort(), server_->httpPort());
  startGame(settings);
  play("wait Playup\n");
  const std::string first = playerId();
  // rfind with position 0 can match only at the start, so a result of 0 means the id begins with
  // "guest".
  EXPECT_EQ(first.rfind("guest", 0), 0u) << first;
  EXPECT_TRUE(game_->game().preferences().value("app.UID"));

  // The first game is destroyed before the next is built, so that two games do not share the
  // stores and the server for a moment.
  game_.reset();
  startGame(settings);
  play("wait Playup\n");
  // A new guest would get an id of its own; the same id shows that the stored one was used.
  EXPECT_EQ(playerId(), first);
}

TEST_F(ServerLinkJourney, AKilledAndRestartedServerIsRejoinedUnaided) {
  startServer();
  const std::uint16_t ws = server_->wsPort(), http = server_->httpPort();
  startGame(settingsFor(ws, http));
  play("wait Playup\n");
  const std::string id = playerId();

  server_.reset();
  // The game must notice the loss before the server returns. Otherwise the loop below could end at
  // once on a connection that still counts as up.
  play("wait Reconnecting...\n");
  ASSERT_NE(game_->link(), nullptr);
  EXPECT_FALSE(game_->link()->facade().isConnected());
  startServer({}, ws, http);
  // The menu reconnects through the connect procedure, entry exchange included.
  for (int frames = 0; frames < kRejoinFrames && !game_->link()->facade().isConnected(); ++frames) {
    // Each turn runs one frame, which also polls the new server. The bound of 20 * 30 = 600 turns
    // makes a game that stays offline fail below instead of hanging.
    game_->advance(engine::Engine::kFrameMs);
  }
  EXPECT_TRUE(game_->link()->facade().isConnected());
  EXPECT_EQ(playerId(), id);
}

struct StatusCase {
  const char* name;
  server::StatusFile status;
  const char* shows;
};

class StatusJourney : public ServerLinkJourney, public ::testing::WithParamInterface<StatusCase> {};

// The wait is the whole check: a message that does not appear fails the script. The build cases
// use kAppVersionCode + 1, the smallest number above the game's own.
TEST_P(StatusJourney, TheStatusFileShowsItsMessage) {
  startServer(GetParam().status);
  startGame(settingsFor(server_->wsPort(), server_->httpPort()));
  play(std::string("wait ") + GetParam().shows + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Messages, StatusJourney,
    ::testing::Values(StatusCase{"maintenance", {.maintenance = true}, "Under Maintenance!"},
                      StatusCase{"mandatory", {.requiredBuild = game::kAppVersionCode + 1}, "okayup"},
                      StatusCase{
                          "optional", {.offeredBuild = game::kAppVersionCode + 1}, "Update Available!"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ServerLinkJourney, WithNoNetworkTheLoadingSceneShowsItsTextsAndKeepsMoving) {
  // Nothing listens on these ports once the server that found them is gone.
  startServer();
  const std::uint16_t ws = server_->wsPort(), http = server_->httpPort();
  server_.reset();
  startGame(settingsFor(ws, http));
  play("wait Not connected to Internet!\nwait Checking internet connection...\n");
  std::ostringstream out;
  tools::ScriptDriver driver(game_->engine(), *loop_, {}, out);
  // Reads the strip's position afresh on each call. A strip that is not found gives -1, and if it
  // is absent both times the two values are equal, so the comparison below fails rather than
  // passing by accident.
  const auto stripX = [&] {
    for (const auto& item : driver.visible()) {
      if (item.label == "loadingstrip") return item.box.x;
    }
    return -1.f;
  };
  const float before = stripX();
  play("sleep 300\n");
  EXPECT_NE(stripX(), before);
  // It keeps trying: the server comes up and the game joins.
  startServer({}, ws, http);
  play("wait Playup\n");
}

}  // namespace
}  // namespace varnolo
