#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/standin/local_account.hpp"
#include "server/rules/secrets.hpp"

namespace varnolo::server {

// The accounts the local server offers in place of real social sign-in: two of the social network, each with
// a portrait on the file store, and one of the game services. Their tokens are fresh for every run and kept
// only in memory.
class LocalAccounts {
 public:
  static constexpr std::string_view kPicturePath = "accounts/";

  // `fileStoreUrl` ends in a slash; the portraits' links start with it.
  LocalAccounts(SecretSource& secrets, std::string_view fileStoreUrl);
  // No accounts at all: every sign-in is refused.
  LocalAccounts() = default;

  [[nodiscard]] const std::vector<platform::LocalAccount>& all() const { return accounts_; }
  // The social-network account whose id is `sid`, only when `token` is the one issued to it.
  [[nodiscard]] const platform::LocalAccount* social(std::string_view sid, std::string_view token) const;
  // The game-services account that `token` (a server authentication code or an account sign-in's token) was
  // issued to.
  [[nodiscard]] const platform::LocalAccount* gameServices(std::string_view token) const;

  // The portraits by their paths on the file store, as PNG.
  [[nodiscard]] static std::map<std::string, std::string, std::less<>> pictures();

 private:
  std::vector<platform::LocalAccount> accounts_;
};

}  // namespace varnolo::server
