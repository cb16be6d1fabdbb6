#include "server/rules/local_accounts.hpp"

#include <array>

#include "server/rules/portraits.hpp"

namespace varnolo::server {
namespace {

using platform::LocalAccount;

struct Listed {
  LocalAccount::Provider provider;
  std::string_view label;
  std::string_view sid;
  std::string_view firstName;
  std::string_view email;
  std::string_view picture;  // its file name on the store; empty for none
};

constexpr std::array kListed = {
    Listed{LocalAccount::Provider::SocialNetwork, "Local account: Ada (social network)", "100000000000001",
           "Ada", "ada@accounts.invalid", "ada.png"},
    Listed{LocalAccount::Provider::SocialNetwork, "Local account: Bruno (social network)", "100000000000002",
           "Bruno", "bruno@accounts.invalid", "bruno.png"},
    Listed{LocalAccount::Provider::GameServices, "Local account: Chiara (game services)", "g-200000000000001",
           "Chiara", "chiara@accounts.invalid", ""},
};

// Compares in time that does not depend on where the texts differ.
bool sameToken(std::string_view a, std::string_view b) {
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference |=
        static_cast<unsigned char>(static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]));
  }
  return difference == 0;
}

}  // namespace

LocalAccounts::LocalAccounts(SecretSource& secrets, std::string_view fileStoreUrl) {
  for (const Listed& listed : kListed) {
    LocalAccount account{listed.provider,
                         std::string(listed.label),
                         std::string(listed.sid),
                         std::string(listed.firstName),
                         std::string(listed.email),
                         {},
                         secrets.next()};
    if (!listed.picture.empty()) {
      account.pictureUrl =
          std::string(fileStoreUrl) + std::string(kPicturePath) + std::string(listed.picture);
    }
    accounts_.push_back(std::move(account));
  }
}

const LocalAccount* LocalAccounts::social(std::string_view sid, std::string_view token) const {
  for (const LocalAccount& account : accounts_) {
    if (account.provider == LocalAccount::Provider::SocialNetwork && account.sid == sid &&
        sameToken(account.token, token)) {
      return &account;
    }
  }
  return nullptr;
}

const LocalAccount* LocalAccounts::gameServices(std::string_view token) const {
  for (const LocalAccount& account : accounts_) {
    if (account.provider == LocalAccount::Provider::GameServices && sameToken(account.token, token))
      return &account;
  }
  return nullptr;
}

std::map<std::string, std::string, std::less<>> LocalAccounts::pictures() {
  std::map<std::string, std::string, std::less<>> out;
  out.emplace(std::string(kPicturePath) + "ada.png", drawPortrait(Portrait::Ada));
  out.emplace(std::string(kPicturePath) + "bruno.png", drawPortrait(Portrait::Bruno));
  return out;
}

}  // namespace varnolo::server
