#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/preferences.hpp"

namespace varnolo::game {

// The preference keys of the game, each named once.
namespace preference_keys {
inline constexpr std::string_view kMyToken = "myToken";
inline constexpr std::string_view kRateUs = "rateUs";
inline constexpr std::string_view kCurrentProfile = "currentProfile";
inline constexpr std::string_view kMessageCounters = "messageCounterArray";
// The friends panel's row order, replayed by the next round's panel.
inline constexpr std::string_view kPositionArray = "positionArray";
inline constexpr std::string_view kPreviousTopGuessers = "previousTopGuessers";
inline constexpr std::string_view kPublicChatFlag = "publicChatFlag";
inline constexpr std::string_view kRateGamesPlayed = "rateGamesPlayed";
inline constexpr std::string_view kProgress = "progress";
// The weekly challenge as last shown, whether it is complete, menu visits and an unclaimed video reward.
inline constexpr std::string_view kAchieve = "achieve";
inline constexpr std::string_view kWeekFlag = "weekFlag";
inline constexpr std::string_view kGamesCount = "gamesCount";
inline constexpr std::string_view kAdWatched = "adWatched";
// The avatar frame chosen in the shop, kept under both keys.
inline constexpr std::string_view kFrame = "frame";
inline constexpr std::string_view kSelectedFrame = "selectedFrame";
// The player's server ids: one group, each key under the group's prefix.
inline constexpr std::string_view kAppUid = "app.UID";
inline constexpr std::string_view kAppRid = "app.RID";
inline constexpr std::string_view kAppJoinTime = "app.JOIN_TIME";
// Where earlier installations kept the server's secret; it is moved to the credential store once.
inline constexpr std::string_view kAppLegacySecId = "app.SEC_ID";
// Every key above: the keys made from player ids (game/foundation/player_keys) are kept apart from these.
inline constexpr std::array kAll{kMyToken,         kRateUs,          kCurrentProfile,
                                 kMessageCounters, kPositionArray,   kPreviousTopGuessers,
                                 kPublicChatFlag,  kRateGamesPlayed, kProgress,
                                 kAchieve,         kWeekFlag,        kGamesCount,
                                 kAdWatched,       kFrame,           kSelectedFrame,
                                 kAppUid,          kAppRid,          kAppJoinTime,
                                 kAppLegacySecId};
}  // namespace preference_keys

// The preference store as the game uses it: values are JSON, saved at once on every change.
class Preferences {
 public:
  explicit Preferences(platform::PreferenceStore& store) : store_(&store) {}

  // False when the value could not be kept; the old one stays.
  bool save(std::string_view key, const nlohmann::json& value);
  // Nothing when the key is unset or its stored text is not JSON.
  [[nodiscard]] std::optional<nlohmann::json> value(std::string_view key) const;
  [[nodiscard]] std::optional<std::string> text(std::string_view key) const;
  // False when the key could not be removed.
  bool erase(std::string_view key);

 private:
  platform::PreferenceStore* store_;
};

}  // namespace varnolo::game
