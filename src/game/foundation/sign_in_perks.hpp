#pragma once

#include <array>
#include <string_view>

#include "game/foundation/texture_manager.hpp"

namespace varnolo::game {

// One line of a guest's perks card: what signing in brings, beside its icon.
struct SignInPerk {
  FrameRef icon;
  std::string_view text;
};

// The perks as the guest's cards of the round and the leaderboard list them, top to bottom, beside the
// icons of the card's own atlas.
[[nodiscard]] constexpr std::array<SignInPerk, 5> signInPerks(FrameRef chat, FrameRef help, FrameRef hearts,
                                                              FrameRef stats, FrameRef invite) {
  return {SignInPerk{chat, "Add friends & chat with them"},
          SignInPerk{help, "Help each other to guess the words"},
          SignInPerk{hearts, "Send hearts & unlock cool stuffs"},
          SignInPerk{stats, "All your stats & progress saved"},
          SignInPerk{invite, "Invite friends to play along"}};
}

}  // namespace varnolo::game
