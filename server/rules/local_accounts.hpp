#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/standin/local_account.hpp"
#include "server/rules/secrets.hpp"

namespace varnolo::server {

// An account the server is told to offer: its kind and its first name.
struct AddedAccount {
  platform::LocalAccount::Provider provider = platform::LocalAccount::Provider::SocialNetwork;
  std::string name;
};

// The accounts the local server offers in place of real social sign-in: two of the social network, each with
// a portrait on the file store, and one of the game services, then any more it was started with. Every game
// that asks is issued a token for each account; the server keeps only the tokens' digests, in memory, the
// newest `kTokensKept` of each account.
class LocalAccounts {
 public:
  static constexpr std::string_view kPicturePath = "accounts/";
  // Where the HTTP port offers the accounts to any game (`offer`).
  static constexpr std::string_view kOfferPath = "local-accounts";
  // The picker shows the accounts of one kind at a time, and its card holds five.
  static constexpr std::size_t kMostOfEachKind = 5;
  static constexpr std::size_t kLongestName = 16;
  static constexpr std::size_t kTokensKept = 64;

  // `fileStoreUrl` ends in a slash; the portraits' links start with it. Throws `std::invalid_argument` when
  // an added account's name breaks the rules of `parseAdded`, repeats a name or makes more than
  // `kMostOfEachKind` of its kind.
  LocalAccounts(std::string_view fileStoreUrl, const std::vector<AddedAccount>& added = {});
  // No accounts at all: every sign-in is refused.
  LocalAccounts() = default;

  // "social:NAME" or "games:NAME", NAME being 1 to 16 letters, digits, "-" or "_"; throws
  // `std::invalid_argument` naming what is wrong.
  [[nodiscard]] static AddedAccount parseAdded(std::string_view text);

  // The accounts, with no tokens.
  [[nodiscard]] const std::vector<platform::LocalAccount>& all() const { return accounts_; }
  // The accounts, each with a token fresh from `secrets` that signs it in from now on.
  [[nodiscard]] std::vector<platform::LocalAccount> issue(SecretSource& secrets);
  // `issue` as the HTTP port answers it: {"accounts": [{"kind": "social" or "games", "name", "id", "email",
  // "picture" (only with one), "token"}]}.
  [[nodiscard]] std::string offer(SecretSource& secrets);
  // The social-network account whose id is `sid`, only when `token` is one issued to it.
  [[nodiscard]] const platform::LocalAccount* social(std::string_view sid, std::string_view token) const;
  // The game-services account that `token` (a server authentication code or an account sign-in's token) was
  // issued to.
  [[nodiscard]] const platform::LocalAccount* gameServices(std::string_view token) const;

  // The portraits by their paths on the file store, as PNG.
  [[nodiscard]] static std::map<std::string, std::string, std::less<>> pictures();

 private:
  [[nodiscard]] bool issuedTo(std::size_t index, std::string_view token) const;

  std::vector<platform::LocalAccount> accounts_;
  std::vector<std::deque<std::string>> tokenDigests_;  // by account, oldest first
};

}  // namespace varnolo::server
