#include "platform/standin/local_sign_in.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace varnolo::platform {
namespace {

using Provider = LocalAccount::Provider;

// The game services account sits between the two social ones on purpose for the indexes: a pick
// counts within the list shown, so social index 1 is Bruno, although index 1 here is Chiara.
std::vector<LocalAccount> accounts() {
  return {{Provider::SocialNetwork, "Local account: Ada (social network)", "101", "Ada", "ada@x.invalid",
           "http://127.0.0.1:9/accounts/ada.png", "token-ada"},
          {Provider::GameServices, "Local account: Chiara (game services)", "g-1", "Chiara", "", "",
           "token-chiara"},
          {Provider::SocialNetwork, "Local account: Bruno (social network)", "102", "Bruno", "", "",
           "token-bruno"}};
}

// A picker that the test answers by hand, as the player would.
struct Picker {
  AccountPicker function() {
    // Each showing replaces the labels and the stored answer, so `answer` belongs to the latest
    // sign-in only. The function holds a pointer to this Picker, which must outlive its use.
    return [this](const std::vector<LocalAccount>& shown, AccountChoice choice) {
      labels.clear();
      for (const LocalAccount& account : shown) labels.push_back(account.label);
      answer = std::move(choice);
      ++shows;
    };
  }
  std::vector<std::string> labels;
  AccountChoice answer;
  int shows = 0;
};

// `picker` comes before `social`, which is built from its function. The listener is set in the
// constructor body, when `events` already exists.
struct SocialFixture : ::testing::Test {
  SocialFixture() {
    social.setListener([this](const SocialEvent& e) { events.push_back(e); });
  }
  Picker picker;
  LocalSocialNetwork social{accounts(), picker.function()};
  std::vector<SocialEvent> events;
};

TEST_F(SocialFixture, ASignInAnswersOnTheNextTurnAfterThePickAndThenAnswersTheGraph) {
  social.login({"email", "user_friends"});
  ASSERT_EQ(picker.shows, 1);
  EXPECT_EQ(picker.labels, (std::vector<std::string>{"Local account: Ada (social network)",
                                                     "Local account: Bruno (social network)"}));
  picker.answer(0);
  EXPECT_TRUE(events.empty());  // never inside a call
  // Had this second pick counted, the token below would be Bruno's.
  picker.answer(1);             // a second answer is ignored
  social.poll();
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].type, SocialEvent::Type::Session);
  EXPECT_EQ(events[0].phase, "login");
  EXPECT_FALSE(events[0].isError);
  EXPECT_EQ(social.accessToken(), "token-ada");

  // The reply carries the requested fields of the signed-in account, and it too waits for a poll.
  social.request("me", "GET", {{"fields", "id,first_name,email,picture"}});
  EXPECT_EQ(events.size(), 1U);
  social.poll();
  ASSERT_EQ(events.size(), 2U);
  EXPECT_EQ(events[1].type, SocialEvent::Type::Request);
  EXPECT_FALSE(events[1].isError);
  // Comparing parsed JSON leaves the order of keys and the spacing free. The picture is nested
  // under data and url, not given as a plain string.
  EXPECT_EQ(nlohmann::json::parse(events[1].response),
            nlohmann::json({{"id", "101"},
                            {"first_name", "Ada"},
                            {"email", "ada@x.invalid"},
                            {"picture", {{"data", {{"url", "http://127.0.0.1:9/accounts/ada.png"}}}}}}));
}

// Three failures are queued before a single poll, so the test also fixes their order: the refused
// request, the cancelled pick and the forced failure arrive as they were made. A cancel and a
// failure differ only by phase; both are errors.
TEST_F(SocialFixture, CancelFailNextAndARequestBeforeSignInFail) {
  social.request("me", "GET", {});  // no session yet
  social.login({});
  picker.answer(std::nullopt);
  social.failNext();
  social.login({});  // fails without showing the picker
  social.poll();
  ASSERT_EQ(events.size(), 3U);
  EXPECT_TRUE(events[0].isError);
  EXPECT_EQ(events[0].type, SocialEvent::Type::Request);
  EXPECT_EQ(events[1].phase, "loginCancelled");
  EXPECT_TRUE(events[1].isError);
  EXPECT_EQ(events[2].phase, "loginFailed");
  // Only the cancelled sign-in showed the picker; the forced failure ended before that step.
  EXPECT_EQ(picker.shows, 1);
  EXPECT_FALSE(social.accessToken());

  // The failure was used up: the next sign-in shows the picker again.
  social.login({});
  EXPECT_EQ(picker.shows, 2);
}

// The calls share one recorder, so the growing size of `answers` shows that none is answered twice
// or left out.
TEST(LocalGameServices, EveryCallAnswersExactlyOnceOnALaterTurn) {
  Picker picker;
  LocalGameServices services(accounts(), picker.function());
  std::vector<GameServicesEvent> answers;
  const auto record = [&answers](const GameServicesEvent& e) { answers.push_back(e); };

  services.getServerAuthCode("web", record);  // not signed in
  // This login stays open while the picker waits. The call before it and the one after it both
  // fail, which makes exactly two answers at the first poll.
  services.login(true, record);
  services.login(true, record);  // while the picker shows
  EXPECT_EQ(picker.labels, std::vector<std::string>{"Local account: Chiara (game services)"});
  services.poll();
  ASSERT_EQ(answers.size(), 2U);
  EXPECT_TRUE(answers[0].isError);
  EXPECT_TRUE(answers[1].isError);
  picker.answer(0);
  // The pick alone does not connect: the state changes at the poll, together with the answer.
  EXPECT_FALSE(services.connected());
  services.poll();
  ASSERT_EQ(answers.size(), 3U);
  EXPECT_FALSE(answers[2].isError);
  EXPECT_TRUE(services.connected());

  services.getServerAuthCode("web", record);
  // Applies to the next call only, so the code request already queued still succeeds and the one
  // after it fails, carrying no code.
  services.failNext();
  services.getServerAuthCode("web", record);
  services.poll();
  ASSERT_EQ(answers.size(), 5U);
  EXPECT_EQ(answers[3].code, "token-chiara");
  EXPECT_TRUE(answers[4].isError);
  EXPECT_FALSE(answers[4].code);

  // Logging out works at once, without a poll, and sends no answer: the sixth one below belongs to
  // the cancelled login.
  services.logout();
  EXPECT_FALSE(services.connected());
  services.login(true, record);
  picker.answer(std::nullopt);
  services.poll();
  ASSERT_EQ(answers.size(), 6U);
  EXPECT_TRUE(answers[5].isError);
  EXPECT_FALSE(services.connected());
}

TEST(LocalAccountSignIn, HandsOutTheChosenAccountsTokenAndDropsAnAnswerAfterItIsGone) {
  Picker picker;
  std::vector<GameServicesEvent> answers;
  {
    LocalAccountSignIn signIn(accounts(), picker.function());
    signIn.signIn("ios-client", [&answers](const GameServicesEvent& e) { answers.push_back(e); });
    picker.answer(0);
    signIn.poll();
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].accessToken, "token-chiara");
    signIn.signIn("ios-client", [&answers](const GameServicesEvent& e) { answers.push_back(e); });
  }
  picker.answer(0);  // the stand-in is gone: nothing runs
  EXPECT_EQ(answers.size(), 1U);
}

// Accounts that arrive after start (from a server's HTTP port): none fails a sign-in, an offer is taken by
// the next pick, and a pick under way answers from the accounts it showed.
TEST(LocalSignIn, OfferedAccountsServeThePicksThatStartLater) {
  Picker picker;
  LocalSignIn signIn(picker.function());
  std::vector<SocialEvent> events;
  signIn.social().setListener([&events](const SocialEvent& e) { events.push_back(e); });
  std::vector<GameServicesEvent> tokens;
  const auto keep = [&tokens](const GameServicesEvent& e) { tokens.push_back(e); };

  // With no accounts to offer, both sign-ins fail at the poll and the picker is never shown. One
  // poll() on the LocalSignIn serves both parts.
  signIn.social().login({});
  signIn.accountSignIn().signIn("client", keep);
  signIn.poll();
  EXPECT_EQ(picker.shows, 0);
  ASSERT_EQ(events.size(), 1U);
  EXPECT_TRUE(events[0].isError);
  ASSERT_EQ(tokens.size(), 1U);
  EXPECT_TRUE(tokens[0].isError);

  // An offer does not revive the sign-ins that failed before it; a new login has to be made.
  signIn.offer(accounts());
  signIn.social().login({});
  ASSERT_EQ(picker.shows, 1);
  std::vector<LocalAccount> later = accounts();
  later.erase(later.begin());  // Ada is gone from what comes next
  // After the erase the list is Chiara, Bruno, so index 1 is Bruno.
  later[1].token = "token-bruno-2";
  signIn.offer(later);
  // Index 0 was the first account in the list on screen. Looked up in the newer offer, it would
  // give "token-bruno-2" instead of "token-ada".
  picker.answer(0);
  signIn.poll();
  EXPECT_EQ(signIn.social().accessToken(), "token-ada");

  signIn.accountSignIn().signIn("client", keep);
  EXPECT_EQ(picker.labels, std::vector<std::string>{"Local account: Chiara (game services)"});
  picker.answer(0);
  signIn.poll();
  ASSERT_EQ(tokens.size(), 2U);
  EXPECT_EQ(tokens[1].accessToken, "token-chiara");
}

}  // namespace
}  // namespace varnolo::platform
