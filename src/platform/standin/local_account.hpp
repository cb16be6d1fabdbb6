#pragma once

#include <string>

namespace varnolo::platform {

// An account that the local server offers in place of a real social-network or game-services account. The
// server makes the token for each run; the stand-ins hand it on as the access token, the server
// authentication code or the account sign-in's token, and the server signs in only with it.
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

}  // namespace varnolo::platform
