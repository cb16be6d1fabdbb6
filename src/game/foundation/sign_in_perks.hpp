#pragma once

#include <array>
#include <string_view>

namespace varnolo::game {

// What signing in brings, as the guest's perks cards of the round and the leaderboard list them, top to
// bottom. Each card shows them beside icons of its own atlas, in this order: chat, help, hearts, stats,
// invite.
inline constexpr std::array<std::string_view, 5> kSignInPerks{
    "Add friends & chat with them", "Help each other to guess the words", "Send hearts & unlock cool stuffs",
    "All your stats & progress saved", "Invite friends to play along"};

}  // namespace varnolo::game
