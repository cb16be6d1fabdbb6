/*
 * Drives the Facebook and Google sign-in managers of a test game against scripted SDK fakes. A
 * test calls a manager, moves the game's clock past the manager's delays, then answers through the
 * fake as the SDK would. Callbacks write short texts into a list, so one comparison checks which
 * answers came, in what order and how often. The Facebook tests need startSocial, or its two
 * steps, before a call can reach the SDK, and the Google tests first let the plug-in's start
 * succeed or fail. The last test covers the parsing of a profile reply and needs no game.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/account/facebook_manager.hpp"
#include "game/account/google_manager.hpp"
#include "game/account/sign_in_handlers.hpp"
#include "support/fake_sign_in.hpp"
#include "support/test_game.hpp"

namespace varnolo::game {
namespace {

using platform::GameServicesEvent;
using platform::SocialEvent;
using testing::FakeSignIn;
using testing::FakeSocialSdk;
using testing::TestGame;

// A game over scripted sign-in services; the fakes outlive it.
struct Wrappers {
  explicit Wrappers(bool withServices = true)
      : game(TestGame::Options{.signIn = withServices ? sdks.services() : platform::SignInServices{}}) {}

  FacebookManager& facebook() const { return *game.game().facebookManager(); }
  GoogleManager& google() const { return *game.game().googleManager(); }
  // The social SDK starts after its delay and reports that it is ready.
  void startSocial() {
    game.advance(FacebookManager::kStartDelayMs);
    sdks.social.ready();
  }

  // Must stay declared before game, whose initialiser already calls sdks.services().
  FakeSignIn sdks;
  TestGame game;
};

// What a manager call ended with, in order: "ok:<phase or response>", "error", "error:none" (not ready).
struct Outcomes {
  std::vector<std::string> seen;
  // The callbacks hold a pointer to this object, so it must stay in place while a call can still
  // be answered.
  FacebookManager::Callback ok(const std::string& tag) {
    return [this, tag](const SocialEvent&) { seen.push_back("ok:" + tag); };
  }
  FacebookManager::Errorback error(const std::string& tag) {
    return [this, tag](const std::optional<SocialEvent>& e) {
      // An empty event means the call was refused before it reached the SDK. An event without
      // isError adds a suffix, so an expected plain "error:me" also proves that the manager passed
      // on an event with the flag set.
      seen.push_back("error:" + tag + (e ? (e->isError ? "" : " (isError unset)") : " (not ready)"));
    };
  }
};

TEST(FacebookManagerTest, FailsAtOnceUntilStartedAndStartingInitialisesAnalytics) {
  Wrappers w;
  Outcomes out;
  w.facebook().request({"me", "GET", {}}, out.ok("me"), out.error("early"));
  EXPECT_EQ(out.seen, std::vector<std::string>{"error:early (not ready)"});
  EXPECT_EQ(w.sdks.social.inits, 0);

  // The delay only makes the manager initialise the SDK. Calls are still refused until the SDK
  // reports that it is ready, and the analytics start at that same report.
  w.game.advance(FacebookManager::kStartDelayMs);
  EXPECT_EQ(w.sdks.social.inits, 1);
  w.facebook().login(out.ok("login"), out.error("before-ready"));
  EXPECT_EQ(out.seen.back(), "error:before-ready (not ready)");
  EXPECT_EQ(w.game.flurry_.inits(), 0);

  w.sdks.social.ready();
  EXPECT_TRUE(w.facebook().ready());
  EXPECT_EQ(w.game.flurry_.inits(), 1);
  EXPECT_EQ(w.game.firebase_.inits(), 1);
  EXPECT_TRUE(w.sdks.social.logins.empty()) << "nothing reached the SDK before it was ready";
}

TEST(FacebookManagerTest, WithoutTokenSignsInFirstAndTheWaitingCallRunsAfterTheRequest) {
  Wrappers w;
  w.startSocial();
  Outcomes out;
  w.facebook().request({"me", "GET", {{"fields", "id"}}}, out.ok("me"), out.error("me"));
  ASSERT_EQ(w.sdks.social.waiting(), FakeSocialSdk::Call::Login);
  EXPECT_EQ(w.sdks.social.logins.back(), (std::vector<std::string>{"email", "user_friends"}));
  // Two calls arrive while the sign-in runs: the later one takes the waiting slot.
  w.facebook().showDialog("requests", {{"message", "a"}}, out.ok("dialog-a"));
  // There is one waiting slot, so dialog-a is dropped without an answer and its tag never shows up
  // in the results below.
  w.facebook().showDialog("requests", {{"message", "b"}}, out.ok("dialog-b"));

  w.sdks.social.answerLogin("tok");
  EXPECT_EQ(w.facebook().getAccessToken(), "tok");
  // The request starts from the sign-in's completion, ahead of the waiting dialog.
  ASSERT_EQ(w.sdks.social.waiting(), FakeSocialSdk::Call::Request);
  EXPECT_EQ(w.sdks.social.requests.back().path, "me");
  EXPECT_EQ(w.sdks.social.requests.back().parameters.at("fields"), "id");
  EXPECT_TRUE(w.sdks.social.dialogs.empty());

  w.sdks.social.answerRequest({{"id", "1"}});
  // The dialog asked without a token, so its own sign-in was what waited.
  ASSERT_EQ(w.sdks.social.waiting(), FakeSocialSdk::Call::Login);
  w.sdks.social.answerLogin("tok");
  ASSERT_EQ(w.sdks.social.waiting(), FakeSocialSdk::Call::Dialog);
  ASSERT_EQ(w.sdks.social.dialogs.size(), 1U);
  EXPECT_EQ(w.sdks.social.dialogs[0].options.at("message"), "b");
  w.sdks.social.answerDialog();
  EXPECT_EQ(out.seen, (std::vector<std::string>{"ok:me", "ok:dialog-b"}));
  EXPECT_FALSE(w.sdks.social.waiting());
}

TEST(FacebookManagerTest, EventsCompleteTheRunningCallByTheirKind) {
  // One SDK event, and the text expected from the login that is running when it arrives.
  struct Case {
    const char* name;
    SocialEvent event;
    const char* outcome;  // nullptr: the call still runs
  };
  // Session events are judged by their phase, and an unknown phase leaves the call running. The
  // cancelled row does not set isError itself, yet expects the text without the suffix, so the
  // manager has to set the flag before it calls back.
  const std::vector<Case> cases = {
      {"signed in", {.type = SocialEvent::Type::Session, .phase = "login"}, "ok:call"},
      {"cancelled", {.type = SocialEvent::Type::Session, .phase = "loginCancelled"}, "error:call"},
      {"failed", {.type = SocialEvent::Type::Session, .phase = "loginFailed"}, "error:call"},
      {"other phase", {.type = SocialEvent::Type::Session, .phase = "opening"}, nullptr},
      {"request error", {.type = SocialEvent::Type::Request, .isError = true}, "error:call"},
      {"dialog done", {.type = SocialEvent::Type::Dialog}, "ok:call"},
      {"other error", {.type = SocialEvent::Type::Other, .isError = true}, "error:call"},
      {"not completed", {.type = SocialEvent::Type::Other, .didComplete = false}, "error:call"},
      {"other", {.type = SocialEvent::Type::Other, .didComplete = true}, nullptr},
  };
  for (const auto& c : cases) {
    // A new game for each row, so no running or waiting call carries over from the row before.
    Wrappers w;
    w.startSocial();
    Outcomes out;
    w.facebook().login(out.ok("call"), out.error("call"));
    // Fills the waiting slot. The number of logins then tells whether the event ended the first
    // call: 1 means it still runs, 2 means the slot was released and the next login began.
    w.facebook().login(out.ok("next"), out.error("next"));
    w.sdks.social.send(c.event);
    if (c.outcome == nullptr) {
      EXPECT_TRUE(out.seen.empty()) << c.name;
      EXPECT_EQ(w.sdks.social.logins.size(), 1U) << c.name << ": the waiting call still waits";
      continue;
    }
    // Exactly one entry is expected, so the event that ends the first call must not complete the
    // login started after it.
    EXPECT_EQ(out.seen, std::vector<std::string>{c.outcome}) << c.name;
    EXPECT_EQ(w.sdks.social.logins.size(), 2U) << c.name << ": the waiting call has started";
  }
  // A second report of a completed call completes nothing more.
  Wrappers w;
  w.startSocial();
  Outcomes out;
  w.facebook().login(out.ok("call"), out.error("call"));
  w.sdks.social.cancelLogin();
  w.sdks.social.send({.type = SocialEvent::Type::Session, .phase = "login"});
  EXPECT_EQ(out.seen, std::vector<std::string>{"error:call"});
}

TEST(FacebookManagerTest, ADialogWhoseSignInFailsEndsSilently) {
  Wrappers w;
  w.startSocial();
  Outcomes out;
  // Only a success callback is passed, so a cancelled sign-in shows up here as no entry and no
  // dialog opened.
  w.facebook().showDialog("requests", {}, out.ok("dialog"));
  w.sdks.social.cancelLogin();
  EXPECT_TRUE(out.seen.empty());
  EXPECT_TRUE(w.sdks.social.dialogs.empty());
  EXPECT_FALSE(w.facebook().isLogined());
}

// What a game-services call answered: "code:<code>", "error:<message>" or "login", once per answer.
struct Answers {
  std::vector<std::string> seen;
  GoogleManager::Listener code() {
    return [this](const GameServicesEvent& e) { seen.push_back("code:" + e.code.value_or("?")); };
  }
  GoogleManager::Listener error() {
    return [this](const GameServicesEvent& e) {
      EXPECT_TRUE(e.isError);
      seen.push_back("error:" + e.errorMessage);
    };
  }
  GoogleManager::Listener login() {
    return [this](const GameServicesEvent& e) { seen.push_back(e.isError ? "login-error" : "login"); };
  }
};

TEST(GoogleManagerTest, ReconnectionIsRetriedThreeTimesInARunThenFails) {
  Wrappers w;
  auto& gs = w.sdks.gameServices;
  gs.poll();  // the plug-in starts
  // Already connected, so the first code request skips the sign-in and waits only for its delay.
  gs.isConnected = true;
  Answers out;
  const std::string reconnect(GoogleManager::kReconnectRequired);
  w.google().getAuthCode("web", out.code(), out.error());
  w.game.advance(GoogleManager::kCodeDelayMs - 10);
  EXPECT_TRUE(gs.codeRequests.empty()) << "the code waits for its delay";
  w.game.advance(10);
  // Each round runs fail, logout, reconnect delay, login, code delay and a new code request. Round
  // 1 starts with one request and round 3 with three, so after the loop a fourth is open.
  for (int retry = 1; retry <= 3; ++retry) {
    ASSERT_EQ(gs.codeRequests.size(), static_cast<std::size_t>(retry));
    gs.fail(reconnect);
    EXPECT_EQ(gs.logouts, retry);
    w.game.advance(GoogleManager::kReconnectDelayMs);
    ASSERT_TRUE(gs.waits(testing::FakeGameServicesSdk::Call::Login));
    gs.answerLogin();
    w.game.advance(GoogleManager::kCodeDelayMs);
  }
  // The fourth failure finds the three retries used up. It goes to the caller, and the logouts
  // stay at 3.
  gs.fail(reconnect);
  EXPECT_EQ(out.seen, std::vector<std::string>{"error:" + reconnect});
  EXPECT_EQ(gs.logouts, 3);

  // The count is for the whole run: a later call gets no retry either.
  w.google().getAuthCode("web", out.code(), out.error());
  w.game.advance(GoogleManager::kCodeDelayMs);
  gs.fail(reconnect);
  EXPECT_EQ(out.seen.back(), "error:" + reconnect);
  EXPECT_EQ(gs.logouts, 3);
}

TEST(GoogleManagerTest, SignsInFirstWhenNotConnectedAndReportsTheSignInFailure) {
  Wrappers w;
  auto& gs = w.sdks.gameServices;
  gs.poll();
  Answers out;
  w.google().getAuthCode("web", out.code(), out.error());
  // The recorded value is the flag handed to the sign-in. A code request passes true, and the code
  // itself is asked for only after the login answer and the delay.
  ASSERT_EQ(gs.logins, std::vector<bool>{true});
  gs.answerLogin();
  w.game.advance(GoogleManager::kCodeDelayMs);
  ASSERT_EQ(gs.codeRequests, std::vector<std::string>{"web"});
  gs.answerCode("c0de");
  EXPECT_EQ(out.seen, std::vector<std::string>{"code:c0de"});

  gs.isConnected = false;
  w.google().getAuthCode("web", out.code(), out.error());
  // Not connected, so this failure answers the sign-in and not a code request. Waiting out the
  // code delay then shows that no second request follows.
  gs.fail("denied");
  w.game.advance(GoogleManager::kCodeDelayMs);
  EXPECT_EQ(out.seen, (std::vector<std::string>{"code:c0de", "error:denied"}));
  EXPECT_EQ(gs.codeRequests.size(), 1U);
}

TEST(GoogleManagerTest, EveryCallAnswersOnceWithoutThePluginOrBeforeItStarted) {
  {
    Wrappers w(false);
    Answers out;
    // Neither call has a service to go to, but both must still answer, later and in the order they
    // were made.
    w.google().login(true, out.login());
    w.google().getAuthCode("web", out.code(), out.error());
    EXPECT_TRUE(out.seen.empty()) << "answers come from the loop";
    w.game.advance(100);
    EXPECT_EQ(out.seen, (std::vector<std::string>{"login-error",
                                                  "error:" + std::string(GoogleManager::kNoPluginMessage)}));
  }
  {
    // Before the start succeeded, a sign-in starts the plug-in again and signs in once it has.
    Wrappers w;
    auto& gs = w.sdks.gameServices;
    gs.fail("not yet");
    EXPECT_FALSE(w.google().initialised());
    Answers out;
    w.google().login(false, out.login());
    // The first start came with the game and failed; the login triggers the second. Its false flag
    // has to survive the wait, as the recorded login shows once the start succeeds.
    EXPECT_EQ(gs.inits, 2);
    gs.poll();
    EXPECT_EQ(gs.logins, std::vector<bool>{false});
    gs.answerLogin();
    // A start that fails again answers the sign-in with the failure.
    Wrappers again;
    again.sdks.gameServices.fail("not yet");
    again.google().login(true, out.login());
    again.sdks.gameServices.fail("still not");
    EXPECT_EQ(out.seen, (std::vector<std::string>{"login", "login-error"}));
    EXPECT_TRUE(again.sdks.gameServices.logins.empty());
  }
}

TEST(FacebookHandlerTest, ReadsTheGraphReply) {
  const auto full = FacebookHandler::readGraphReply(
      R"({"id":"77","first_name":"Ada","name":"Ada L","email":"a@x","picture":{"data":{"url":"https://p/1"}}})");
  ASSERT_TRUE(full);
  // first_name wins over name when both are present, so the username is "Ada" and not "Ada L".
  EXPECT_EQ(
      full->toJson(),
      (nlohmann::json{
          {"sid", "77"}, {"username", "Ada"}, {"email", "a@x"}, {"pic", "https://p/1"}, {"loginType", "f"}}));

  // Without first_name the username falls back to name. The picture object is there but holds no
  // url, which must leave pic unset.
  const auto plain = FacebookHandler::readGraphReply(R"({"id":"78","name":"Bo","picture":{"data":{}}})");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->username, "Bo");
  EXPECT_FALSE(plain->pic) << "a reply without a picture gives no pic";
  EXPECT_FALSE(plain->email);

  // The last two are valid JSON but not objects, so a successful parse alone is not enough for a
  // result.
  for (const char* bad : {"", "not json", "[1]", "\"text\""}) {
    EXPECT_FALSE(FacebookHandler::readGraphReply(bad)) << bad;
  }
}

}  // namespace
}  // namespace varnolo::game
