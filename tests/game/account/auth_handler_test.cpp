/*
 * Plays the two-step sign-in through a whole game with a fake server client. A social or Google
 * sign-in yields a record, which the auth handler holds and sends on the kIsConnectedUser route to
 * learn whether the account exists; continueSignup or continueLogin then sends the same record on
 * the kAuth route. SignInFixture scripts the sign-in services and the client, so the tests answer
 * step by step and read what was sent by route. Callbacks append to vectors or raise a counter,
 * which makes a repeated or absent answer visible. Finishing needs both a held record and a
 * connection.
 */
#include "game/account/auth_handler.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/account/facebook_manager.hpp"
#include "game/account/google_manager.hpp"
#include "game/network/network_fakes.hpp"
#include "game/network/routes.hpp"
#include "game/network/server_link.hpp"
#include "game/scene_names.hpp"
#include "support/fake_sign_in.hpp"
#include "support/test_game.hpp"

namespace varnolo::game::testing {
namespace {

using nlohmann::json;
using ::varnolo::testing::FakeSignIn;
using ::varnolo::testing::TestGame;

// The social network's answer, with the picture address two levels down. The record sent to the
// server is flat: id becomes sid, first_name becomes username and picture.data.url becomes pic.
const json kGraph = {{"id", "fb-77"},
                     {"first_name", "Ada"},
                     {"email", "ada@social.test"},
                     {"picture", {{"data", {{"url", "https://pics.test/ada.jpg"}}}}}};

// An accepted sign-in that mixes the forms a value may take: frames is a list written as text and
// currentChallenge a number, which come out as the list 1, 2 and the text "4".
const json kAccepted = {
    {"uid", "acc-1"},
    {"secid", "s3cret"},
    {"details",
     {{"username", "Chosen"},
      {"loginType", "f"},
      {"profile", {{"pic", "https://pics.test/ada.jpg"}, {"hearts", 40}, {"frames", "[1,2]"}}},
      {"friends", {{"friends", json::array({"f1"})}}},
      {"gift_heart", {{"heart_count", 3}, {"time", 1000}}},
      {"progress", {{"link", "http://files.test/c.zip"}, {"currentChallenge", 4}}}}}};

// The whole game with its server link over a fake client that has joined as a guest, and scripted sign-in
// services that have started.
struct SignInFixture {
  // The order counts: the client joins first, then the clock passes the start delay of
  // FacebookManager, and the services report ready after that.
  explicit SignInFixture(Platform platform = Platform::Android, bool withServices = true)
      : game(options(platform, withServices)),
        link(game.game(), network, game.credentials_,
             protocol::ClientOptions{.host = "game.test", .port = 700},
             [this](const protocol::ClientOptions&) {
               auto c = std::make_unique<FakeClient>();
               // The plain pointer is taken before ownership passes on, as the test has no other
               // way to reach the client.
               clients.push_back(c.get());
               return c;
             }) {
    link.facade().connect();
    client().join({{"uid", "guest-1"}, {"details", json::object()}});
    game.advance(FacebookManager::kStartDelayMs);
    if (withServices) {
      sdks.social.ready();
      sdks.gameServices.poll();
    }
  }

  // Runs while game is being initialised, so it may use members declared above game and no others;
  // sdks stands first for that reason.
  TestGame::Options options(Platform platform, bool withServices) {
    TestGame::Options o;
    o.settings.platform = platform;
    if (withServices) o.signIn = sdks.services();
    return o;
  }

  [[nodiscard]] FakeClient& client() const { return *clients.back(); }
  [[nodiscard]] AuthHandler& auth() { return link.auth(); }

  // Starts a social sign-in; the result and failure land in `checks` and `failures`.
  void facebook() {
    auth().facebook([this](const AccountCheck& c) { checks.push_back(c); }, [this] { ++failures; });
  }
  void google() {
    auth().google([this](const AccountCheck& c) { checks.push_back(c); }, [this] { ++failures; });
  }
  // The social sign-in up to the account check.
  void facebookUpToCheck(const json& graph = kGraph) {
    facebook();
    sdks.social.answerLogin("fb-token");
    sdks.social.answerRequest(graph);
  }
  // The Google sign-in of Android up to the account check.
  void googleUpToCheck() {
    google();
    sdks.gameServices.answerLogin();
    // The wait belongs to the Google sign-in: the clock has to pass the code delay between the
    // login answer and the code.
    game.advance(GoogleManager::kCodeDelayMs);
    sdks.gameServices.answerCode("c0de");
  }
  // The counts run on through drop() and join() on the same client, so a repeated check after a
  // reconnection shows as 2, not 1.
  [[nodiscard]] std::vector<json> checksSent() const { return client().sentOn(routes::kIsConnectedUser); }
  [[nodiscard]] std::vector<json> authsSent() const { return client().sentOn(routes::kAuth); }
  [[nodiscard]] long logged(std::string_view event) const {
    const auto& events = game.firebase_.events();
    return std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == event; });
  }
  // A refusal appends an empty entry. The size thus tells whether an answer came, and the entry
  // tells which one.
  AuthHandler::Finished finish() {
    return [this](const std::optional<AuthReply>& reply) { finished.push_back(reply); };
  }

  FakeSignIn sdks;
  TestGame game;
  FakeNetwork network;
  std::vector<FakeClient*> clients;  // owned by the facade
  ServerLink link;
  std::vector<AccountCheck> checks;
  int failures = 0;
  std::vector<std::optional<AuthReply>> finished;
};

TEST(AuthHandlerTest, ANewSocialAccountIsAnsweredWithItsPictureAndSignsUpUnderTheChosenName) {
  SignInFixture f;
  f.facebookUpToCheck();
  ASSERT_EQ(f.checksSent().size(), 1U);
  json record = f.checksSent()[0];
  // These two members are left out of the comparison; the rest must match exactly, so an
  // additional member in the record would fail the test.
  record.erase("v");
  record.erase("plat");
  EXPECT_EQ(record, (json{{"sid", "fb-77"},
                          {"email", "ada@social.test"},
                          {"username", "Ada"},
                          {"pic", "https://pics.test/ada.jpg"},
                          {"fbToken", "fb-token"},
                          {"loginType", "f"},
                          {"notification_token", std::string(kPlaceholderPushToken)}}));

  // The reply has no picture, so the one expected below can come from the sign-in record alone.
  // Its email and id are taken into the record and go out with the sign-up.
  f.client().answer(routes::kIsConnectedUser,
                    {{"isExists", false}, {"email", "ada@server.test"}, {"id", 42}});
  ASSERT_EQ(f.checks.size(), 1U);
  EXPECT_FALSE(f.checks[0].login);
  EXPECT_EQ(f.checks[0].pic, "https://pics.test/ada.jpg");
  EXPECT_EQ(f.failures, 0);

  f.auth().continueSignup("Chosen", f.finish());
  ASSERT_EQ(f.authsSent().size(), 1U);
  const json sent = f.authsSent()[0];
  EXPECT_EQ(sent["username"], "Chosen");
  EXPECT_EQ(sent["p"], "1");
  EXPECT_EQ(sent["inGame"], true) << "outside the round";
  EXPECT_EQ(sent["platform"], "android");
  EXPECT_EQ(sent["email"], "ada@server.test") << "the server's address replaces the network's";
  EXPECT_EQ(sent["id"], 42);
  EXPECT_EQ(sent["login"], false);
  EXPECT_EQ(sent["fbToken"], "fb-token");

  f.client().answer(routes::kAuth, kAccepted);
  ASSERT_EQ(f.finished.size(), 1U);
  ASSERT_TRUE(f.finished[0]);
  const AuthReply& reply = *f.finished[0];
  EXPECT_EQ(reply.uid, "acc-1");
  EXPECT_EQ(reply.secid, "s3cret");
  EXPECT_EQ(reply.username, "Chosen");
  EXPECT_EQ(reply.loginType, "f");
  ASSERT_TRUE(reply.profile);
  EXPECT_EQ(reply.profile->hearts, 40);
  EXPECT_EQ(reply.profile->frames, (std::vector<std::int64_t>{1, 2}));
  ASSERT_TRUE(reply.friends);
  EXPECT_EQ(reply.friends->friends, std::vector<std::string>{"f1"});
  ASSERT_TRUE(reply.giftHeart);
  EXPECT_EQ(reply.giftHeart->heartCount, 3);
  ASSERT_TRUE(reply.progress);
  EXPECT_EQ(reply.progress->currentChallenge, "4");
  // A sign-up logs registered and not logined, which is the event of a login.
  EXPECT_EQ(f.logged("registered"), 1);
  EXPECT_EQ(f.logged("logined"), 0);
  // The record is spent once the server accepts it.
  EXPECT_FALSE(f.auth().holdsRecord());
}

TEST(AuthHandlerTest, AnExistingGoogleAccountLogsInFromTheRoundWithInGameFalse) {
  SignInFixture f;
  f.googleUpToCheck();
  // On Android the code is requested for the web client id; the iOS test below expects the iOS
  // one.
  ASSERT_EQ(f.sdks.gameServices.codeRequests,
            std::vector<std::string>{f.game.game().settings().googleWebClientId});
  ASSERT_EQ(f.checksSent().size(), 1U);
  EXPECT_EQ(f.checksSent()[0]["code"], "c0de");
  EXPECT_FALSE(f.checksSent()[0].contains("pic"));
  f.client().answer(routes::kIsConnectedUser,
                    {{"isExists", true}, {"data", {{"games_played", 12}, {"hearts", 30}}}});
  ASSERT_EQ(f.checks.size(), 1U);
  EXPECT_TRUE(f.checks[0].login);
  EXPECT_EQ(f.checks[0].gamesPlayed, 12);
  EXPECT_EQ(f.checks[0].hearts, 30);

  // The current scene decides inGame: the sign-up outside the round sent true, and from the round
  // false goes out.
  f.game.engine().scenes().gotoScene(std::string(scene_names::kRound));
  f.game.advance(100);
  f.auth().continueLogin(true, f.finish());
  ASSERT_EQ(f.authsSent().size(), 1U);
  EXPECT_EQ(f.authsSent()[0]["replace"], true);
  EXPECT_EQ(f.authsSent()[0]["inGame"], false);
  f.client().answer(routes::kAuth, kAccepted);
  ASSERT_EQ(f.finished.size(), 1U);
  EXPECT_TRUE(f.finished[0]);
  EXPECT_EQ(f.logged("logined"), 1);
}

// An error mark, a code or a reply that is no object means failure, even where isExists is true as
// well. Otherwise isExists becomes login, and games_played is read from data, where 0 is a value
// of its own and not the same as absent.
TEST(AuthHandlerTest, TheCheckReplyDecidesBetweenResultAndFailure) {
  struct Case {
    const char* name;
    json reply;
    bool fails;
    bool login;
    std::optional<std::int64_t> gamesPlayed;
  };
  const std::vector<Case> cases = {
      {"new account without a picture",
       {{"isExists", false}, {"data", {{"games_played", 0}}}},
       false,
       false,
       0},
      {"existing account",
       {{"isExists", true}, {"data", {{"games_played", 5}, {"hearts", 1}}}},
       false,
       true,
       5},
      {"error", {{"isError", true}, {"isExists", true}}, true, false, std::nullopt},
      {"refused with code", {{"code", 500}, {"isExists", true}}, true, false, std::nullopt},
      {"no object", json::array(), true, false, std::nullopt},
  };
  for (const auto& c : cases) {
    // A fixture of its own for each case keeps the counters at zero and the record fresh.
    SignInFixture f;
    f.googleUpToCheck();
    f.client().answer(routes::kIsConnectedUser, c.reply);
    EXPECT_EQ(f.failures, c.fails ? 1 : 0) << c.name;
    ASSERT_EQ(f.checks.size(), c.fails ? 0U : 1U) << c.name;
    if (c.fails) continue;
    EXPECT_EQ(f.checks[0].login, c.login) << c.name;
    EXPECT_EQ(f.checks[0].gamesPlayed, c.gamesPlayed) << c.name;
    EXPECT_FALSE(f.checks[0].pic) << c.name;
  }
}

TEST(AuthHandlerTest, ARefusedSignInAnswersNothingAndLogsNoSuccess) {
  // Complete except for the added code, which alone makes it a refusal. The replies below break
  // other conditions: details absent or no object, uid absent or empty, and finally no object at
  // all.
  json withCode = kAccepted;
  withCode["code"] = 7;
  json noDetails = {{"uid", "acc-1"}, {"secid", "s"}};
  json badDetails = {{"uid", "acc-1"}, {"details", "text"}};
  json noUid = {{"secid", "s"}, {"details", json::object()}};
  json emptyUid = {{"uid", ""}, {"details", json::object()}};
  for (const json& refusal : {withCode, noDetails, badDetails, noUid, emptyUid, json("busy")}) {
    SignInFixture f;
    f.googleUpToCheck();
    f.client().answer(routes::kIsConnectedUser, {{"isExists", true}});
    f.auth().continueLogin(false, f.finish());
    f.client().answer(routes::kAuth, refusal);
    ASSERT_EQ(f.finished.size(), 1U) << refusal;
    EXPECT_FALSE(f.finished[0]) << refusal;
    EXPECT_EQ(f.logged("logined"), 0) << refusal;
    // A refusal drops the record too, so another try has to start with a new sign-in.
    EXPECT_FALSE(f.auth().holdsRecord()) << refusal;
  }
}

TEST(AuthHandlerTest, TheCheckRunsAgainOnEveryJoinButAnswersOnlyOnce) {
  SignInFixture f;
  // Disconnected when the record arrives: the check waits for the next entry exchange.
  f.client().drop();
  f.facebookUpToCheck();
  EXPECT_TRUE(f.checksSent().empty());
  f.client().join({{"uid", "guest-1"}, {"details", json::object()}});
  ASSERT_EQ(f.checksSent().size(), 1U);
  f.client().answer(routes::kIsConnectedUser, {{"isExists", true}});
  ASSERT_EQ(f.checks.size(), 1U);

  f.client().drop();
  f.client().join({{"uid", "guest-1"}, {"details", json::object()}});
  ASSERT_EQ(f.checksSent().size(), 2U) << "a reconnection checks again";
  // As a first reply isError would count as a failure. The callbacks were used up by the earlier
  // answer, so this one changes neither count.
  f.client().answer(routes::kIsConnectedUser, {{"isError", true}, {"email", "new@server.test"}, {"id", "9"}});
  EXPECT_EQ(f.checks.size(), 1U);
  EXPECT_EQ(f.failures, 0);
  // The late reply still refreshed the record that the sign-in sends.
  f.auth().continueLogin(false, f.finish());
  ASSERT_EQ(f.authsSent().size(), 1U);
  EXPECT_EQ(f.authsSent()[0]["email"], "new@server.test");
  // The id goes out in the type it came in: text here, the number 42 in the sign-up test.
  EXPECT_EQ(f.authsSent()[0]["id"], "9");
}

TEST(AuthHandlerTest, FinishingNeedsARecordAndAConnection) {
  SignInFixture f;
  f.auth().continueLogin(true, f.finish());
  f.auth().continueSignup("Name", f.finish());
  EXPECT_TRUE(f.authsSent().empty());

  f.facebookUpToCheck();
  f.client().answer(routes::kIsConnectedUser, {{"isExists", false}});
  f.client().drop();
  f.auth().continueSignup("Name", f.finish());
  EXPECT_TRUE(f.authsSent().empty());
  EXPECT_TRUE(f.auth().holdsRecord()) << "the record stays for a later try";
  f.client().join({{"uid", "guest-1"}, {"details", json::object()}});
  EXPECT_TRUE(f.auth().continueSignup("Name", f.finish()));
  // One request per record: a second finish while the first is awaited sends nothing.
  EXPECT_FALSE(f.auth().continueSignup("Other", f.finish()));
  EXPECT_FALSE(f.auth().continueLogin(false, f.finish()));
  ASSERT_EQ(f.authsSent().size(), 1U);
  // A call that sends nothing does not run its finish callback, and the one request that went out
  // is still unanswered.
  EXPECT_TRUE(f.finished.empty());
}

TEST(AuthHandlerTest, AFailedSignInFailsOnceAndAsksTheServerNothing) {
  struct Case {
    const char* name;
    Platform platform;
    bool withServices;
    std::function<void(SignInFixture&)> run;
  };
  const std::vector<Case> cases = {
      {"social sign-in cancelled", Platform::Android, true,
       [](SignInFixture& f) {
         f.facebook();
         f.sdks.social.cancelLogin();
       }},
      {"graph request failed", Platform::Android, true,
       [](SignInFixture& f) {
         f.facebook();
         f.sdks.social.answerLogin();
         f.sdks.social.fail();
       }},
      {"graph reply no JSON", Platform::Android, true,
       [](SignInFixture& f) {
         f.facebook();
         f.sdks.social.answerLogin();
         f.sdks.social.answerRequestText("<html>busy</html>");
       }},
      {"both Google sign-ins failed", Platform::Android, true,
       [](SignInFixture& f) {
         f.google();
         // The first failure is not final: a second Google sign-in follows, and the request fails
         // when that one fails too.
         f.sdks.gameServices.fail("no");
         f.sdks.gameServices.fail("no again");
       }},
      {"iOS account sign-in failed", Platform::Ios, true,
       [](SignInFixture& f) {
         f.google();
         f.sdks.accountSignIn.fail();
       }},
      {"no social network", Platform::Android, false, [](SignInFixture& f) { f.facebook(); }},
      {"no Google", Platform::Android, false, [](SignInFixture& f) { f.google(); }},
      {"no Google on iOS", Platform::Ios, false, [](SignInFixture& f) { f.google(); }},
  };
  for (const auto& c : cases) {
    SignInFixture f(c.platform, c.withServices);
    c.run(f);
    // Gives answers that come later on the clock time to arrive, so that a second failure would be
    // counted as well.
    f.game.advance(100);
    EXPECT_EQ(f.failures, 1) << c.name;
    EXPECT_TRUE(f.checks.empty()) << c.name;
    EXPECT_TRUE(f.checksSent().empty()) << c.name;
    EXPECT_FALSE(f.auth().holdsRecord()) << c.name;
  }
}

TEST(AuthHandlerTest, TheIosGoogleSignInSendsItsTokenAndSignsUpWithP2) {
  SignInFixture f(Platform::Ios);
  f.google();
  ASSERT_EQ(f.sdks.accountSignIn.signIns,
            std::vector<std::string>{f.game.game().settings().googleIosClientId});
  f.sdks.accountSignIn.answer("g-token");
  ASSERT_EQ(f.checksSent().size(), 1U);
  // On iOS code is just true and the token travels in gToken, whereas on Android code holds the
  // code text itself.
  EXPECT_EQ(f.checksSent()[0]["code"], true);
  EXPECT_EQ(f.checksSent()[0]["gToken"], "g-token");
  f.client().answer(routes::kIsConnectedUser, {{"isExists", false}});
  f.auth().continueSignup("Bea", f.finish());
  ASSERT_EQ(f.authsSent().size(), 1U);
  EXPECT_EQ(f.authsSent()[0]["p"], "2");
  EXPECT_EQ(f.authsSent()[0]["platform"], "ios");
}

}  // namespace
}  // namespace varnolo::game::testing
