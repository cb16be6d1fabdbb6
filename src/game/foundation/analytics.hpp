#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/foundation/settings.hpp"
#include "platform/analytics.hpp"

namespace varnolo::game {

// The services the game's analytics fan out to; each may be absent. Owned by the caller and outliving
// Analytics.
struct AnalyticsServices {
  platform::AnalyticsService* firebase = nullptr;
  platform::AnalyticsService* facebook = nullptr;
  platform::AnalyticsService* flurry = nullptr;
};

// Event names that more than one screen logs, or that are easy to mistype; screens name their own otherwise.
namespace analytics_events {
inline constexpr std::string_view kLogined = "logined";
inline constexpr std::string_view kRegistered = "registered";
inline constexpr std::string_view kPushInviteToPlay = "push_inviteToPlay";
inline constexpr std::string_view kPushMessage = "push_message";
inline constexpr std::string_view kPushFriendRequest = "push_friendRequest";
inline constexpr std::string_view kLoadingScene = "action_LoadingScene";
inline constexpr std::string_view kInGameScene = "action_inGameScene";
inline constexpr std::string_view kRoundStart = "action_round_start";
inline constexpr std::string_view kDrawingLoaded = "action_Drawing_Loaded";
inline constexpr std::string_view kDrawingEnded = "action_Drawing_Ended";
inline constexpr std::string_view kRoundEnd = "action_round_end";
inline constexpr std::string_view kGuessed = "action_guessed";
inline constexpr std::string_view kLeaderboardSendHeart = "button_leaderBoard_Sendheart";
}  // namespace analytics_events

// The game's analytics: every event, a bare name, goes to each service present (Firebase with an empty
// parameter table, then Facebook's app events, then Flurry); user properties go to Firebase alone. Events
// logged before `init` are handed over all the same.
class Analytics {
 public:
  Analytics(AnalyticsServices services, const GameSettings& settings);

  // Flurry with the platform's key, then Firebase, then Facebook.
  void init();
  void log(std::string_view name);
  void login() { log(analytics_events::kLogined); }
  void signUp() { log(analytics_events::kRegistered); }

  void username(const std::string& name) { setProperty("username", name); }
  void heartsReceived(std::int64_t total) { setProperty("hearts_received", std::to_string(total)); }
  void heartsSent(std::int64_t total) { setProperty("hearts_sent", std::to_string(total)); }
  void correctGuess(std::int64_t count) { setProperty("guesses_correct", std::to_string(count)); }
  void gamesPlayed(std::int64_t count) { setProperty("games_count", std::to_string(count)); }
  void consecutiveGames(std::int64_t count) { setProperty("games_consecutive_count", std::to_string(count)); }
  void friendsCount(std::int64_t count) { setProperty("friends_count", std::to_string(count)); }

 private:
  void setProperty(const std::string& property, const std::string& value);

  AnalyticsServices services_;
  std::string flurryKey_;
};

}  // namespace varnolo::game
