#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "server/rules/player_store.hpp"

namespace varnolo::server {

// The name other players see: the player's user name, or "Guest" for a guest.
[[nodiscard]] std::string displayName(const Player& player);

// The player's profile as the game reads it, in the entry details and in the profile reply.
[[nodiscard]] nlohmann::json profileRecord(const Player& player);

}  // namespace varnolo::server
