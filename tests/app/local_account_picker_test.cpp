#include "app/local_account_picker.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "server/local_server.hpp"
#include "support/test_game.hpp"

namespace varnolo {
namespace {

// The card a player of the local server picks an account on, drawn for real over the loading screen, with
// the stand-ins asking for it as the game's sign-in would. It leaves screenshots in the build's shots folder.
class LocalAccountPickerTest : public ::testing::Test {
 protected:
  LocalAccountPickerTest()
      : server_(server::LocalServerOptions{
            .dataDir = std::filesystem::temp_directory_path() / "varnolo-picker-test",
            .clock = clock_,
            .random = random_}),
        game_({.draws = true, .localSignIn = server_.issueLocalAccounts()}),
        loop_(game_),
        picker_(game_.engine(), "Offered by the server at 127.0.0.1:7001") {
    std::filesystem::create_directories(VARNOLO_SHOTS_DIR);
    game_.accountPicker = picker_.picker();
  }
  ~LocalAccountPickerTest() override {
    // With an error_code a failed removal is ignored; the throwing overload would end the whole
    // test process from inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "varnolo-picker-test", ec);
  }

  void play(const std::string& script) {
    tools::ScriptDriver driver(
        game_.engine(), loop_,
        [this](const Bitmap& shot, const std::string& file) {
          return game_.images().writePng(shot, std::filesystem::path(VARNOLO_SHOTS_DIR) / file);
        },
        dump_);
    std::istringstream in(script);
    std::ostringstream errors;
    // A failed ASSERT returns from play alone, so the test body carries on after a script that
    // failed.
    ASSERT_TRUE(driver.runAll(in, "picker", errors)) << errors.str();
  }

  // Members are built in the order declared: the server needs the clock and random source, the
  // game needs the server's accounts, and the picker needs the game's engine.
  platform::ManualClock clock_;
  platform::Random random_{3};
  server::LocalServer server_;
  testing::TestGame game_;
  testing::TestGame::VirtualLoop loop_;
  app::LocalAccountPicker picker_;
  std::ostringstream dump_;
};

TEST_F(LocalAccountPickerTest, ListsTheAccountsAndATapAnswersTheSignIn) {
  platform::LocalSignIn& signIn = *game_.localSignIn();
  std::vector<platform::SocialEvent> events;
  signIn.social().setListener([&events](const platform::SocialEvent& e) { events.push_back(e); });
  signIn.social().login({"email", "user_friends"});
  play(
      "wait Sign in with a local account\n"
      "wait Offered by the server at 127.0.0.1:7001\n"
      "wait Local account: Ada (social network)\n"
      "wait Local account: Bruno (social network)\n"
      "wait Cancel\n"
      "shot local-account-picker-social.png\n"
      "tap Local account: Bruno (social network)\n"
      "sleep 100\n");
  EXPECT_FALSE(picker_.showing());
  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].phase, "login");
  ASSERT_TRUE(signIn.social().accessToken());
  // Relies on Bruno being the second account the server holds. The token the game received must
  // resolve under his sid, which shows that the tapped row was the one answered.
  const auto& bruno = server_.rules().accounts().all()[1];
  EXPECT_NE(server_.rules().accounts().social(bruno.sid, *signIn.social().accessToken()), nullptr);

  std::vector<platform::GameServicesEvent> answers;
  signIn.gameServices().login(true,
                              [&answers](const platform::GameServicesEvent& e) { answers.push_back(e); });
  play(
      "wait Local account: Chiara (game services)\n"
      "shot local-account-picker-game-services.png\n"
      "tap Cancel\n"
      "sleep 100\n"
      "dump\n");
  EXPECT_FALSE(picker_.showing());
  // Cancel still has to answer, exactly once and with an error, or the caller would wait for ever.
  ASSERT_EQ(answers.size(), 1U);
  EXPECT_TRUE(answers[0].isError);
  EXPECT_FALSE(signIn.gameServices().connected());
  EXPECT_EQ(dump_.str().find("Sign in with a local account"), std::string::npos);
}

}  // namespace
}  // namespace varnolo
