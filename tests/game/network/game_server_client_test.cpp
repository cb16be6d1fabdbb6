/*
 * Checks the entry exchange with the game server: what is sent when the socket opens, what is kept
 * from the reply and where. An entry request is put together from the stored values at each
 * opening, so the tests drop and reopen the connection to see what was remembered. An open socket
 * is not enough to be connected; that takes an entry reply without an error. The secret belongs in
 * the credential store, and the preferences hold it just as long as one left there by an earlier
 * installation has not been taken over.
 */
#include <gtest/gtest.h>

#include "game/game.hpp"
#include "game/network/game_server_client.hpp"
#include "game/network/network_fakes.hpp"
#include "platform/standin/memory_stores.hpp"

namespace varnolo::game::testing {
namespace {

const json kJoined = {{"uid", "u1"}, {"details", {{"uid", "u1"}, {"exists", true}}}};

TEST(GameServerClientTest, EntryExchangeStoresTheIdsAndSendsThemBackNextTime) {
  NetworkFixture f;
  f.facade.connect();
  f.client().opened();
  // A first start: nothing to send but the fixed members.
  auto first = f.client().sentOn(routes::kEntry).at(0);
  EXPECT_FALSE(first.contains("uid"));
  EXPECT_FALSE(first.contains("rid"));
  EXPECT_FALSE(first.contains("secid"));
  EXPECT_EQ(first["e"], 1);
  EXPECT_EQ(first["v"], kAppVersionCode);
  EXPECT_EQ(first["plat"], "android");
  EXPECT_EQ(first["platform"], "android");

  // Saved between the request and its reply, to show below that the reply leaves a join time
  // already there alone.
  f.game.game().preferences().save(preference_keys::kAppJoinTime, "t0");
  f.client().answer(routes::kEntry, {{"uid", "u1"}, {"secid", "s3cret"}});
  EXPECT_TRUE(f.facade.isConnected());
  EXPECT_EQ(f.state.localId(), "u1");
  EXPECT_EQ(f.facade.localPlayerId(), "u1");
  // The secret lives only in the credential store.
  EXPECT_EQ(f.game.credentials_.load("SEC_ID"), "s3cret");
  // The old place in the preferences must stay empty when the server issues a secret.
  EXPECT_FALSE(f.game.game().preferences().value(preference_keys::kAppLegacySecId));
  EXPECT_EQ(f.game.game().preferences().text(preference_keys::kAppJoinTime), "t0");

  // The drop ends the connected state but not the stored ids, so the next entry request carries
  // both.
  f.client().drop();
  EXPECT_FALSE(f.facade.isConnected());
  f.client().opened();
  auto second = f.client().sentOn(routes::kEntry).at(1);
  EXPECT_EQ(second["uid"], "u1");
  EXPECT_EQ(second["secid"], "s3cret");
}

TEST(GameServerClientTest, RidIsSentWhenLongerThanOneCharacterAndClearedByDetailsWithoutExists) {
  struct Case {
    std::string stored;
    bool sent;
  };
  // The limit lies between one and two characters: "r" is held back, "rk" is sent.
  for (const auto& c : {Case{"", false}, Case{"r", false}, Case{"rk", true}}) {
    NetworkFixture f;
    f.game.game().preferences().save(preference_keys::kAppRid, c.stored);
    f.facade.connect();
    f.client().opened();
    EXPECT_EQ(f.client().sentOn(routes::kEntry).at(0).contains("rid"), c.sent) << c.stored;
  }
  NetworkFixture f;
  auto& prefs = f.game.game().preferences();
  prefs.save(preference_keys::kAppRid, "room");
  f.client().join({{"uid", "u1"}});  // no details: the RID stays
  EXPECT_EQ(prefs.text(preference_keys::kAppRid), "room");
  f.client().drop();
  f.client().join({{"uid", "u1"}, {"details", {{"uid", "u1"}}}});
  // The RID is emptied, not removed: the key still reads as a text.
  EXPECT_EQ(prefs.text(preference_keys::kAppRid), "");
}

TEST(GameServerClientTest, ASecretLeftInThePreferencesMovesToTheCredentialStore) {
  ::varnolo::testing::TestGame::Options options;
  // Declared before the fixture that receives its address, so it outlives it.
  platform::MemoryPreferenceStore kept;
  // Preferences hold JSON text, so the stored string carries its own quotes.
  kept.save({{std::string(preference_keys::kAppLegacySecId), "\"old-secret\""}});
  options.preferences = &kept;
  NetworkFixture f(std::move(options));
  // The move happens while the game is set up, before any connection is opened.
  EXPECT_FALSE(kept.value(std::string(preference_keys::kAppLegacySecId)));
  f.client().opened();
  EXPECT_EQ(f.client().sentOn(routes::kEntry).at(0)["secid"], "old-secret");
}

TEST(GameServerClientTest, ARefusedEntryReachesTheListenerButIsNotConnected) {
  NetworkFixture f;
  std::vector<EntryReply> joins;
  f.facade.setCallbacks({.onJoinLobby = [&](const EntryReply& r) { joins.push_back(r); }});
  f.client().join({{"error", "banned"}});
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0].error, "banned");
  EXPECT_FALSE(f.facade.isConnected());
  // A refused entry leaves the gate closed, so this message is dropped and not queued.
  f.facade.send("connector.entryHandler.getCurrency", {});
  EXPECT_TRUE(f.client().sentOn("connector.entryHandler.getCurrency").empty());
}

TEST(GameServerClientTest, ThePlatformAndTheClientOptionsFollowTheSettings) {
  ::varnolo::testing::TestGame::Options options;
  options.settings.platform = Platform::Ios;
  NetworkFixture f(std::move(options));
  // One client has been made so far, and its options were recorded when it was made.
  ASSERT_EQ(f.options_.size(), 1u);
  EXPECT_FALSE(f.options_[0].useGate);
  EXPECT_TRUE(f.options_[0].autoConnect);
  EXPECT_EQ(f.options_[0].host, "game.test");
  f.client().join(kJoined);
  json body = {{"x", 1}};
  f.facade.request("r", body);
  // The request writes the platform into the caller's own object, which is why the body is a named
  // variable.
  EXPECT_EQ(body["plat"], "ios");
}

// A protected store that refuses to keep anything while `refuse` is set, as a locked keyring does.
class RefusingCredentialStore final : public platform::CredentialStore {
 public:
  bool store(const std::string& name, const std::string& secret) override {
    // While refusing, nothing reaches the inner store, so load() shows just what was really kept.
    return !refuse && kept.store(name, secret);
  }
  [[nodiscard]] std::optional<std::string> load(const std::string& name) override { return kept.load(name); }
  bool erase(const std::string& name) override { return kept.erase(name); }

  bool refuse = true;
  platform::MemoryCredentialStore kept;
};

// A secret the protected store refuses, whether an earlier installation's or one the server just issued, is
// still sent with every entry request, is stored once the store takes it, and never lands in the preferences.
TEST(GameServerClientTest, ASecretTheCredentialStoreRefusesIsKeptAndStoredAtTheNextEntry) {
  // The two ways a secret can arrive: already in the preferences at the start, or in the server's
  // first reply.
  for (const bool legacy : {true, false}) {
    SCOPED_TRACE(legacy ? "left in the preferences" : "issued by the server");
    const std::string secret = legacy ? "old-secret" : "new-secret";
    platform::MemoryPreferenceStore kept;
    if (legacy) kept.save({{std::string(preference_keys::kAppLegacySecId), "\"old-secret\""}});
    Preferences preferences(kept);
    RefusingCredentialStore credentials;
    // The client asks for the listeners through a callback that returns this object by reference,
    // so it must live longer than the client.
    NetworkListeners none;
    auto owned = std::make_unique<FakeClient>();
    // Taken before the pointer is moved away; the client then owns the socket, and the reference
    // stays good while the client lives.
    FakeClient& socket = *owned;
    GameServerClient client(
        {preferences, credentials, Platform::Android, [&]() -> const NetworkListeners& { return none; }},
        std::move(owned));
    client.connect();
    socket.join(legacy ? json{{"uid", "u1"}} : json{{"uid", "u1"}, {"secid", secret}});
    // The first request goes out before the reply. An old secret is known by then, an issued one
    // is not.
    EXPECT_EQ(socket.sentOn(routes::kEntry).at(0).contains("secid"), legacy);
    EXPECT_FALSE(credentials.load("SEC_ID"));
    // Searches the value of every key, so a secret wrapped in a longer text would be found too.
    for (const auto& [key, value] : kept.values()) {
      EXPECT_EQ(value.find("new-secret"), std::string::npos) << key;
    }

    socket.drop();
    socket.opened();
    EXPECT_EQ(socket.sentOn(routes::kEntry).at(1)["secid"], secret) << "refused, but still sent";
    // The old copy stays in the preferences while the store refuses, or it would be lost at the
    // next start. An issued secret has no copy there.
    EXPECT_EQ(preferences.text(preference_keys::kAppLegacySecId).has_value(), legacy);

    // The next opening tries the store again. Once it takes the secret, the old copy in the
    // preferences goes.
    credentials.refuse = false;
    socket.drop();
    socket.opened();
    EXPECT_EQ(socket.sentOn(routes::kEntry).at(2)["secid"], secret);
    EXPECT_EQ(credentials.load("SEC_ID"), secret);
    EXPECT_FALSE(preferences.text(preference_keys::kAppLegacySecId));
  }
}

}  // namespace
}  // namespace varnolo::game::testing
