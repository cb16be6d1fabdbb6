/*
 * Exercises the network facade and its helpers over fake clients, a fake network and a clock moved
 * by hand. Requests pass once the entry reply is in, one set of listeners is active at a time, and
 * lost or failed connections are retried through probes of the file store. A teardown throws away
 * the listeners and timers and puts a new client in place, so client() then means another object
 * than before. The remaining tests cover the popups for system messages, downloads that belong to
 * a scope, and the handling of addresses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>

#include "game/foundation/popup.hpp"
#include "game/game.hpp"
#include "game/network/file_store.hpp"
#include "game/network/network_fakes.hpp"
#include "game/network/server_link.hpp"

namespace varnolo::game::testing {
namespace {

const json kJoined = {{"uid", "u1"}, {"details", {{"uid", "u1"}, {"exists", true}}}};

TEST(NetworkFacadeTest, RequestsAndNotificationsGoOutOnlyAfterTheEntryReply) {
  NetworkFixture f;
  int replies = 0;
  json body = {{"a", 1}};
  // A copy to compare with, because a request that is let through writes into the caller's object.
  const json untouched = body;
  f.facade.request("r", body, [&](const json&) { ++replies; });
  f.facade.notify("n", body);
  f.client().opened();  // open, but not yet in the lobby
  f.facade.request("r", body, [&](const json&) { ++replies; });
  EXPECT_EQ(body, untouched);
  EXPECT_TRUE(f.client().sentOn("r").empty());
  EXPECT_TRUE(f.client().notifications.empty());

  f.client().answer(routes::kEntry, kJoined);
  // The first request that passes: version and platform are now added to the body, beside its own
  // members.
  f.facade.request("r", body, [&](const json&) { ++replies; });
  f.facade.notify("n", body);
  EXPECT_EQ(body["v"], kAppVersionCode);
  EXPECT_EQ(body["plat"], "android");
  EXPECT_EQ(body["a"], 1);
  ASSERT_EQ(f.client().sentOn("r").size(), 1u);
  EXPECT_EQ(f.client().notifications.size(), 1u);
  f.client().answer("r", {});
  // One reply, not three: the two earlier requests were dropped, and did not wait for the
  // connection.
  EXPECT_EQ(replies, 1);
}

TEST(NetworkFacadeTest, OneListenerSetAtATimeAndOnlyChatPushesReachIt) {
  NetworkFixture f;
  std::vector<std::string> heard;
  f.facade.setCallbacks({.onMessage = [&](const json& p) { heard.push_back("a:" + p.dump()); },
                         .onDisconnect = [&] { heard.emplace_back("a:odis"); }});
  // Replaces the whole set and merges nothing, so the first set's disconnect listener is gone as
  // well.
  f.facade.setCallbacks({.onMessage = [&](const json& p) { heard.push_back("b:" + p.dump()); }});
  f.client().join(kJoined);
  f.client().emit(std::string(routes::kChatPush), {{"k", 1}});
  f.client().emit("onOther", {{"k", 2}});
  f.client().drop();  // b has no disconnect listener
  EXPECT_EQ(heard, (std::vector<std::string>{"b:{\"k\":1}"}));
  f.facade.setEmptyCallbacks();
  f.client().emit(std::string(routes::kChatPush), {{"k", 3}});
  EXPECT_EQ(heard.size(), 1u);
}

TEST(NetworkFacadeTest, TheTeardownSilencesEverythingAndBuildsANewClient) {
  NetworkFixture f;
  int events = 0;
  f.facade.defaultCallbacks(true,
                            {.onJoin = [&](const EntryReply&) { ++events; }, .onTrouble = [&] { ++events; }});
  // The fixture keeps replaced clients, so this reference can still be read after the teardown.
  FakeClient& old = f.client();
  EXPECT_EQ(old.connects, 1);
  f.facade.justDisconnect();
  EXPECT_TRUE(old.cleaned);
  EXPECT_EQ(f.clients.size(), 2u);
  EXPECT_FALSE(f.facade.isConnected());
  // The reconnect timer of the torn-down set never connects the new client.
  f.advance(NetworkFacade::kReconnectTimeoutMs + 1000);
  EXPECT_EQ(f.client().connects, 0);
  // The new client joins, but the old set's listeners are no longer there to hear it.
  f.client().join(kJoined);
  EXPECT_EQ(events, 0);
}

TEST(NetworkFacadeTest, ReconnectTimerConnectsAgainWithoutAJoinAndIsCancelledByOne) {
  NetworkFixture f;
  // True connects at once and starts the reconnect timer; false, used in other tests, waits for
  // trouble.
  f.facade.defaultCallbacks(true);
  EXPECT_EQ(f.client().connects, 1);
  f.advance(NetworkFacade::kReconnectTimeoutMs + 10);
  EXPECT_EQ(f.client().connects, 2);

  NetworkFixture g;
  int joins = 0;
  g.facade.defaultCallbacks(true, {.onJoin = [&](const EntryReply&) { ++joins; }});
  g.advance(1000);
  g.client().join(kJoined);
  g.client().open = false;  // lost without a word: only the timer would notice
  g.advance(NetworkFacade::kReconnectTimeoutMs + 10);
  EXPECT_EQ(joins, 1);
  // The join had stopped the timer, so the one connection is that of defaultCallbacks().
  EXPECT_EQ(g.client().connects, 1);
}

TEST(NetworkFacadeTest, AnErrorIsReportedAtOnceThenProbedUntilTheFileStoreAnswers) {
  NetworkFixture f;
  std::vector<std::string> heard;
  f.facade.defaultCallbacks(false, {.onTrouble = [&] { heard.emplace_back("trouble"); },
                                    .onStatus = [&](const std::string& s) { heard.push_back(s); }});
  f.client().failed();
  EXPECT_EQ(heard, (std::vector<std::string>{"trouble"}));
  // Ten milliseconds short of the retry there must be no probe; the next step goes ten past it.
  f.advance(NetworkFacade::kErrorRetryMs - 10);
  EXPECT_TRUE(f.network.probes.empty());
  f.advance(20);
  EXPECT_EQ(heard.back(), NetworkFacade::kConnectingStatus);
  ASSERT_EQ(f.network.probes.size(), 1u);
  EXPECT_EQ(f.network.probes[0].host, "files.example.com");
  EXPECT_EQ(f.network.probes[0].port, 80);
  f.network.answerProbes(false);
  EXPECT_EQ(heard.back(), NetworkFacade::kNoInternetStatus);
  // A failed probe is always followed by another.
  f.advance(NetworkFacade::kProbeRetryMs + 10);
  // The failed probe has led to a new one, and its success opens the connection.
  ASSERT_TRUE(f.network.answerProbes(true));
  EXPECT_EQ(f.client().connects, 1);
}

TEST(NetworkFacadeTest, ALostConnectionIsRetriedAfterThreeSecondsAndAgainAfterAFailedProbe) {
  NetworkFixture f;
  int trouble = 0;
  f.facade.defaultCallbacks(false, {.onTrouble = [&] { ++trouble; }});
  f.client().join(kJoined);
  f.client().drop();
  EXPECT_EQ(trouble, 1);
  f.advance(NetworkFacade::kDisconnectRetryMs + 10);
  ASSERT_TRUE(f.network.answerProbes(false));
  f.advance(NetworkFacade::kProbeRetryMs + 10);
  ASSERT_TRUE(f.network.answerProbes(true));
  // The retry loop made this one connection; the fake's join() does not count as a connect.
  EXPECT_EQ(f.client().connects, 1);
}

TEST(NetworkFacadeTest, TwoTroublesWithinOneProbeKeepOneRetryLoop) {
  NetworkFixture f;
  f.facade.defaultCallbacks(false);
  f.client().join(kJoined);
  f.client().drop();
  f.advance(NetworkFacade::kDisconnectRetryMs + 10);
  ASSERT_EQ(f.network.probes.size(), 1u);
  // A second trouble while the first probe is still out.
  f.client().failed();
  f.advance(NetworkFacade::kErrorRetryMs + 10);
  // Both probes are waiting: the old loop's, already sent, and the new loop's. Both are then
  // answered with a failure.
  ASSERT_EQ(f.network.probes.size(), 2u);
  f.network.answerProbes(false);
  // Only the newer loop probes again, once a retry.
  for (int retry = 0; retry < 3; ++retry) {
    f.advance(NetworkFacade::kProbeRetryMs + 10);
    // A count of 2 would mean that the older loop had also gone on after its failed probe.
    EXPECT_EQ(f.network.probes.size(), 1u) << retry;
    f.network.answerProbes(false);
  }
}

TEST(NetworkFacadeTest, SystemMessagesTearDownAndShowThePopup) {
  NetworkFixture f;
  f.client().join(kJoined);
  f.facade.showMaintenance();
  EXPECT_FALSE(f.facade.isConnected());
  // Each system message tears down first, so the fixture's list of clients grows by one with each.
  EXPECT_EQ(f.clients.size(), 2u);
  EXPECT_TRUE(f.game.game().popup()->isShowing());
  f.facade.showDisconnection();
  EXPECT_TRUE(f.game.game().popup()->isShowing());
  EXPECT_EQ(f.clients.size(), 3u);
}

// Each system message's buttons, pressed as a player does: the disconnection's button only goes away, the
// maintenance's buttons leave the game, the update's opens the store and, when mandatory, leaves too.
TEST(NetworkFacadeTest, EachSystemMessageButtonDoesWhatItsMessageSays) {
  NetworkFixture f;
  ::varnolo::testing::TestGame::VirtualLoop loop(f.game);
  const auto& ui = f.game.systemUi_;
  std::ostringstream out;
  tools::ScriptDriver driver(f.game.engine(), loop, {}, out);
  // Looks a label up among the items on screen now, for texts and buttons alike.
  const auto visible = [&](const std::string& name) {
    const auto items = driver.visible();
    return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.label == name; });
  };
  Popup& popup = *f.game.game().popup();

  f.facade.showDisconnection();
  EXPECT_TRUE(visible("Disconnected!"));
  EXPECT_TRUE(visible("Please check your internet connection"));
  driver.run("tap reconnectup");
  // The reconnect button goes away but the popup stays until it is closed.
  EXPECT_TRUE(popup.isShowing());
  EXPECT_FALSE(visible("reconnectup"));
  driver.run("tap closeup");
  EXPECT_FALSE(popup.isShowing());

  for (const char* button : {"okayup", "closeup"}) {
    SCOPED_TRACE(button);
    // Read anew in each round, since the counter also holds the exits of earlier rounds.
    const int exits = ui.exits;
    f.facade.showMaintenance();
    EXPECT_TRUE(visible("Under Maintenance!"));
    EXPECT_TRUE(visible("Please Try Again After SomeTime"));
    driver.run(std::string("tap ") + button);
    EXPECT_EQ(ui.exits, exits + 1);
  }

  f.facade.showAppUpdateAvailable();
  EXPECT_TRUE(visible("Update Available!"));
  driver.run("tap closeup");
  EXPECT_FALSE(popup.isShowing());
  // Closing an optional update must not open the store.
  EXPECT_TRUE(ui.openedUrls.empty());

  const int exits = ui.exits;
  f.facade.showAppUpdateAvailable({.title = "Mandatory Update", .noClose = true});
  EXPECT_TRUE(visible("Mandatory Update"));
  // `noClose` leaves the player one way on: the button that opens the store and then leaves the
  // game.
  EXPECT_FALSE(visible("closeup"));
  driver.run("tap okayup");
  EXPECT_EQ(ui.openedUrls, (std::vector<std::string>{f.game.game().settings().storeUrlAndroid}));
  EXPECT_EQ(ui.exits, exits + 1);
}

TEST(NetworkFacadeTest, DownloadsFetchOnlyHttpLinksIntoPlainTemporaryFiles) {
  NetworkFixture f;
  // Downloads belong to this scope, and dropping it silences those still under way.
  auto scope = f.game.engine().makeScope();
  std::vector<std::string> results;
  auto fetch = [&](const std::string& url, const std::string& file) {
    // The callbacks run after this call has returned, so they hold their own copy of the file name
    // and not a reference to the argument.
    f.facade.download(
        *scope, url, file,
        [&, file](std::size_t bytes) { results.push_back(file + ":" + std::to_string(bytes)); },
        [&, file] { results.push_back(file + ":failed"); });
  };
  // None of these is an http link with a host: plain words, other schemes, and a scheme with
  // nothing after it.
  for (const char* refused : {"defualt", "pic By String", "file:///etc/passwd", "ftp://x/y", "https://"}) {
    fetch(refused, "a.txt");
  }
  // The link is good here, but a file name with path parts could leave the temporary directory.
  fetch("https://files.example.com/x", "../x");
  fetch("https://files.example.com/x", "a/b");
  EXPECT_TRUE(f.network.transfers.empty());
  EXPECT_TRUE(results.empty());  // refusals answer from the loop, not inside the call
  f.advance(10);
  // Five refused links and two refused names.
  EXPECT_EQ(results.size(), 7u);
  EXPECT_EQ(std::count(results.begin(), results.end(), "a.txt:failed"), 5);

  results.clear();
  fetch("HTTPS://files.example.com/lb.txt", "lb.txt");
  fetch("http://files.example.com/gone.txt", "gone.txt");
  f.network.answer("lb.txt", 200, "[1,2]\nsecond line");
  f.network.answer("gone.txt", 404);
  // 17 bytes: five for the list, one for the line break and eleven for the second line. A 404
  // counts as a failure although the server answered.
  EXPECT_EQ(results, (std::vector<std::string>{"lb.txt:17", "gone.txt:failed"}));
  // The first line alone is parsed; the text after it would make the whole file invalid JSON.
  EXPECT_EQ(f.facade.readJsonForTextFile("lb.txt"), json::parse("[1,2]"));
  EXPECT_FALSE(f.facade.readJsonForTextFile("gone.txt"));
  EXPECT_FALSE(f.facade.readJsonForTextFile("../lb.txt"));

  // A download whose owner is gone calls nobody.
  fetch("https://files.example.com/late.txt", "late.txt");
  scope.reset();
  f.network.answer("late.txt", 200, "x");
  EXPECT_EQ(results.size(), 2u);
}

TEST(NetworkFacadeTest, TheProbeFileCountsAnyAnswerAsANetwork) {
  NetworkFixture f;
  auto scope = f.game.engine().makeScope();
  std::vector<std::string> heard;
  for (int i = 0; i < 3; ++i) {
    f.facade.probeFileStore(
        *scope, [&] { heard.emplace_back("up"); }, [&] { heard.emplace_back("down"); });
  }
  // Each answer goes to one waiting request, so the three probes get three different outcomes. A
  // server error still proves that a network is there, and just the missing answer counts as down.
  f.network.answer(NetworkFacade::kProbeFilePath, 200);
  f.network.answer(NetworkFacade::kProbeFilePath, 500);
  f.network.answer(NetworkFacade::kProbeFilePath, 0, {}, true);
  EXPECT_EQ(heard, (std::vector<std::string>{"up", "up", "down"}));
}

TEST(ServerLinkTest, StartUpNamesTheLinksServicesInTheirOrder) {
  ::varnolo::testing::TestGame game({});
  FakeNetwork network;
  // Drops what the game printed during its own start, so the list holds the link's lines alone.
  game.console.clear();
  ServerLink link(game.game(), network, game.credentials_,
                  protocol::ClientOptions{.host = "game.test", .port = 700},
                  [](const protocol::ClientOptions&) { return std::make_unique<FakeClient>(); });
  std::vector<std::string> loaded;
  std::copy_if(
      game.console.begin(), game.console.end(), std::back_inserter(loaded),
      [](const std::string& line) { return line.starts_with(" Loaded") || line.starts_with(" WARNING"); });
  EXPECT_EQ(loaded, (std::vector<std::string>{" Loaded class:  AUTH_HANDLER", " Loaded class:  CONNECTION"}));
}

TEST(FileStoreTest, HostsAndAddresses) {
  EXPECT_EQ(hostOf("https://files.example.com/"), "files.example.com");
  // The user name and the port are cut off, and in the next line the brackets around an IPv6
  // address.
  EXPECT_EQ(hostOf("http://user@host:8080/a"), "host");
  EXPECT_EQ(hostOf("https://[::1]:9/"), "::1");
  // Exactly one slash joins the two parts, whether the base or the path brings it.
  EXPECT_EQ(fileStoreUrl({.url = "https://f.example/"}, "aa/b.txt"), "https://f.example/aa/b.txt");
  EXPECT_EQ(fileStoreUrl({.url = "https://f.example"}, "/aa/b.txt"), "https://f.example/aa/b.txt");
}

}  // namespace
}  // namespace varnolo::game::testing
