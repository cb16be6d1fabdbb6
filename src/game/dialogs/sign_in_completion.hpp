#pragma once

#include <string>

#include "game/account/auth_handler.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

// Which sign-in led to the account, and what the player chose for its progress.
enum class SignInSide { SocialNetwork, Google };
enum class ProgressChoice { KeepAccount, ReplaceWithDevice };

// What an accepted login or sign-up puts into the player's store, the network layer and analytics, in the
// order the game relies on. Parts missing from the reply are skipped and the store keeps what it had. Nothing
// here touches the display: it runs the same whether or not the dialog is still open.
void applyLogin(const ScreenContext& context, const AuthReply& reply, SignInSide side, ProgressChoice choice);
// `name` is the name the player chose and sent, not one from the reply.
void applySignup(const ScreenContext& context, const AuthReply& reply, const std::string& name);

// Seconds until the gift hearts refill after `timeMs`: 0 when never given or already due, else rounded.
[[nodiscard]] std::int64_t giftRefillSeconds(std::int64_t timeMs, double nowMs);

}  // namespace varnolo::game
