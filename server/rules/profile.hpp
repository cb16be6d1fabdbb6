#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "server/rules/player_store.hpp"

namespace varnolo::server {

// The name other players see: the player's user name, or "Guest" for a guest.
[[nodiscard]] std::string displayName(const Player& player);

// The player's profile as the game reads it, in the entry details and in the profile reply.
[[nodiscard]] nlohmann::json profileRecord(const Player& player);

// The weekly challenge's progress that rows show as a crown at its goal.
inline constexpr int kChallengeGoal = 100;
[[nodiscard]] std::int64_t challengeProgress(const Player& player);

}  // namespace varnolo::server
