#pragma once

#include <string>
#include <string_view>

namespace varnolo::platform {

// An account that the local server offers in place of a real social-network or game-services account. The
// server issues a token for it to each game that asks; the stand-ins hand it on as the access token, the
// server authentication code or the account sign-in's token, and the server signs in only with it.
struct LocalAccount {
  enum class Provider { SocialNetwork, GameServices };

  Provider provider = Provider::SocialNetwork;
  std::string label;  // what the player picks, e.g. "Local account: Ada (social network)"
  std::string sid;    // the account's id on its network
  std::string firstName;
  std::string email;
  std::string pictureUrl;  // empty for an account without a picture
  std::string token;
};

// What the player picks: "Local account: Ada (social network)" or "Local account: Chiara (game services)".
[[nodiscard]] inline std::string localAccountLabel(LocalAccount::Provider provider,
                                                   std::string_view firstName) {
  return "Local account: " + std::string(firstName) +
         (provider == LocalAccount::Provider::SocialNetwork ? " (social network)" : " (game services)");
}

}  // namespace varnolo::platform
