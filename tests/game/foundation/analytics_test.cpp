/*
 * Checks how one analytics front end spreads its calls over three services: events go to each
 * service present, user properties to Firebase alone, and the platform's key to Flurry at init.
 * Recording services write their events to one shared journal, which makes the order across
 * services visible.
 */
#include "game/foundation/analytics.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/standin/recording_analytics.hpp"

namespace varnolo::game {
namespace {

struct AnalyticsFixture : ::testing::Test {
  // Declared before the recorders, whose callbacks append to it, so it exists before them and
  // outlives them.
  std::vector<std::string> journal;
  platform::RecordingAnalytics firebase{"firebase", [this](std::string_view l) { journal.emplace_back(l); }};
  platform::RecordingAnalytics facebook{"facebook", [this](std::string_view l) { journal.emplace_back(l); }};
  platform::RecordingAnalytics flurry{"flurry", [this](std::string_view l) { journal.emplace_back(l); }};
  // Holds the recorders' addresses. Tests pass it whole, or build their own set with gaps.
  AnalyticsServices all{&firebase, &facebook, &flurry};
};

TEST_F(AnalyticsFixture, AnEventReachesEachServiceInOrderEvenBeforeInit) {
  Analytics analytics(all, GameSettings{});
  analytics.log(analytics_events::kLoadingScene);
  analytics.login();
  // The first event reaches all three services before the second reaches any, so the journal is
  // grouped by event and not by service.
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "firebase action_LoadingScene",
                         "facebook action_LoadingScene",
                         "flurry action_LoadingScene",
                         "firebase logined",
                         "facebook logined",
                         "flurry logined",
                     }));
  ASSERT_EQ(firebase.events().size(), 2U);
  EXPECT_TRUE(firebase.events()[0].parameters.empty());
  // Events went out although init never ran, and so Flurry has no key yet.
  EXPECT_FALSE(flurry.apiKey());
}

TEST_F(AnalyticsFixture, InitGivesFlurryThePlatformsKey) {
  GameSettings settings;
  settings.flurryKeyAndroid = "ANDROIDKEY0000000001";
  settings.flurryKeyIos = "IOSKEY00000000000001";
  // The platform is left at its default here, which selects the Android key.
  Analytics android(all, settings);
  android.init();
  EXPECT_EQ(flurry.apiKey(), "ANDROIDKEY0000000001");
  EXPECT_EQ(firebase.inits(), 1);
  EXPECT_EQ(facebook.inits(), 1);

  // The second object shares the same recorders, so its init replaces the key Flurry got from the
  // first.
  settings.platform = Platform::Ios;
  Analytics ios(all, settings);
  ios.init();
  EXPECT_EQ(flurry.apiKey(), "IOSKEY00000000000001");
}

TEST_F(AnalyticsFixture, UserPropertiesGoToFirebaseAlone) {
  Analytics analytics(all, GameSettings{});
  analytics.username("ada");
  analytics.heartsReceived(12);
  analytics.heartsSent(3);
  analytics.correctGuess(40);
  analytics.gamesPlayed(9);
  analytics.consecutiveGames(2);
  analytics.friendsCount(0);
  // Counts arrive as decimal text, and a zero is sent like any other value instead of being left
  // out.
  EXPECT_EQ(firebase.properties(), (std::map<std::string, std::string>{
                                       {"username", "ada"},
                                       {"hearts_received", "12"},
                                       {"hearts_sent", "3"},
                                       {"guesses_correct", "40"},
                                       {"games_count", "9"},
                                       {"games_consecutive_count", "2"},
                                       {"friends_count", "0"},
                                   }));
  EXPECT_TRUE(facebook.properties().empty());
  EXPECT_TRUE(flurry.properties().empty());
  // Properties leave no journal line, so they are not mistaken for events.
  EXPECT_TRUE(journal.empty());
}

TEST_F(AnalyticsFixture, AnAbsentServiceIsSkipped) {
  Analytics analytics({&firebase, nullptr, &flurry}, GameSettings{});
  analytics.init();
  analytics.signUp();
  analytics.username("ada");
  // The missing middle service leaves no gap in the order. Init and the username add no lines of
  // their own.
  EXPECT_EQ(journal, (std::vector<std::string>{"firebase registered", "flurry registered"}));
  EXPECT_EQ(facebook.inits(), 0);

  // With no service at all there is nothing to record; the test passes if these calls simply
  // return.
  Analytics none({}, GameSettings{});
  none.init();
  none.log("button_GuessBtn");
  none.friendsCount(1);
}

}  // namespace
}  // namespace varnolo::game
