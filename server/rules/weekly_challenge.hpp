#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/clock.hpp"
#include "server/rules/player_store.hpp"

namespace varnolo::server {

// The weekly challenge: every week of the server's wall clock (from Monday 00:00 UTC) is a new challenge, and
// a player's progress in it is the words they guessed in rounds that week, towards one goal for everyone.
// Its route, getProgressData, acts only as the connection's player (`code` 403 for another, 401 before the
// entry).
class WeeklyChallenge {
 public:
  static constexpr std::int64_t kDefaultGoal = 100;
  static constexpr int kNotEntered = 401;
  static constexpr int kNotYours = 403;
  // What the progress bundle reports at the goal and beyond.
  static constexpr std::int64_t kCompletedShare = 100;

  // Both outlive the challenge; `goal` is at least 1. `link` is the address of the picture's archive.
  WeeklyChallenge(std::string link, std::int64_t goal, const platform::Clock& clock,
                  const PlayerStore& players);

  // The week that holds the wall-clock time: whole weeks since the Monday before the Unix epoch.
  [[nodiscard]] static std::int64_t weekOf(double wallMs);
  // Counts one guessed word in the week of `wallMs`; a new week starts again from 0.
  static void countWord(Player& player, double wallMs);

  [[nodiscard]] std::int64_t currentWeek() const;
  [[nodiscard]] std::int64_t wordsThisWeek(const Player& player) const;
  // The share of the goal reached in whole percent, at most 100.
  [[nodiscard]] std::int64_t share(const Player& player) const;
  // The progress record of the entry, the sign-in and getProgressData.
  [[nodiscard]] nlohmann::json record(const Player& player) const;
  [[nodiscard]] std::int64_t goal() const { return goal_; }

  // The reply; nothing for a route that is not this one. `uid` is the connection's player.
  [[nodiscard]] std::optional<nlohmann::json> answer(const std::optional<std::string>& uid,
                                                     std::string_view route,
                                                     const nlohmann::json& body) const;

 private:
  std::string link_;
  std::int64_t goal_;
  const platform::Clock& clock_;
  const PlayerStore& players_;
};

}  // namespace varnolo::server
