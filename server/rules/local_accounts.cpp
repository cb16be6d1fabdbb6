#include "server/rules/local_accounts.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "server/rules/portraits.hpp"

namespace varnolo::server {
namespace {

using platform::LocalAccount;

struct Listed {
  LocalAccount::Provider provider;
  std::string_view sid;
  std::string_view firstName;
  std::string_view picture;  // its file name on the store; empty for none
};

// Their ids are fixed, since the players file links players to them.
constexpr std::array kListed = {
    Listed{LocalAccount::Provider::SocialNetwork, "100000000000001", "Ada", "ada.png"},
    Listed{LocalAccount::Provider::SocialNetwork, "100000000000002", "Bruno", "bruno.png"},
    Listed{LocalAccount::Provider::GameServices, "g-200000000000001", "Chiara", ""},
};

constexpr std::string_view kSocialKind = "social";
constexpr std::string_view kGamesKind = "games";
constexpr std::string_view kEmailDomain = "@accounts.invalid";
// An added account's id comes from its name, so that it names the same player in every run.
constexpr std::string_view kAddedSocialPrefix = "local-";
constexpr std::string_view kAddedGamesPrefix = "g-local-";

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string lowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

// Throws when `name` is not an account's first name.
void checkName(std::string_view name) {
  if (name.empty() || name.size() > LocalAccounts::kLongestName ||
      !std::all_of(name.begin(), name.end(), isNameCharacter)) {
    throw std::invalid_argument("'" + std::string(name) + "' is not 1 to " +
                                std::to_string(LocalAccounts::kLongestName) + " letters, digits, - or _");
  }
}

LocalAccount account(LocalAccount::Provider provider, std::string sid, std::string_view firstName) {
  LocalAccount out;
  out.provider = provider;
  out.label = platform::localAccountLabel(provider, firstName);
  out.sid = std::move(sid);
  out.firstName = std::string(firstName);
  out.email = lowerCase(firstName) + std::string(kEmailDomain);
  return out;
}

}  // namespace

LocalAccounts::LocalAccounts(std::string_view fileStoreUrl, const std::vector<AddedAccount>& added) {
  for (const Listed& listed : kListed) {
    LocalAccount standard = account(listed.provider, std::string(listed.sid), listed.firstName);
    if (!listed.picture.empty()) {
      standard.pictureUrl =
          std::string(fileStoreUrl) + std::string(kPicturePath) + std::string(listed.picture);
    }
    accounts_.push_back(std::move(standard));
  }
  for (const AddedAccount& wanted : added) {
    checkName(wanted.name);
    const std::string key = lowerCase(wanted.name);
    const bool taken = std::any_of(accounts_.begin(), accounts_.end(),
                                   [&key](const LocalAccount& a) { return lowerCase(a.firstName) == key; });
    if (taken) throw std::invalid_argument("a local account named '" + wanted.name + "' exists already");
    const auto ofKind = std::count_if(accounts_.begin(), accounts_.end(), [&wanted](const LocalAccount& a) {
      return a.provider == wanted.provider;
    });
    if (static_cast<std::size_t>(ofKind) == kMostOfEachKind) {
      throw std::invalid_argument("at most " + std::to_string(kMostOfEachKind) +
                                  " local accounts of each kind");
    }
    const bool social = wanted.provider == LocalAccount::Provider::SocialNetwork;
    accounts_.push_back(account(
        wanted.provider, std::string(social ? kAddedSocialPrefix : kAddedGamesPrefix) + key, wanted.name));
  }
  tokenDigests_.resize(accounts_.size());
}

AddedAccount LocalAccounts::parseAdded(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) {
    throw std::invalid_argument("'" + std::string(text) + "' is not KIND:NAME (social:Dario or games:Elena)");
  }
  const std::string_view kind = text.substr(0, colon);
  const std::string_view name = text.substr(colon + 1);
  AddedAccount wanted;
  if (kind == kSocialKind) {
    wanted.provider = LocalAccount::Provider::SocialNetwork;
  } else if (kind == kGamesKind) {
    wanted.provider = LocalAccount::Provider::GameServices;
  } else {
    throw std::invalid_argument("'" + std::string(kind) + "' is no kind of account: social or games");
  }
  checkName(name);
  wanted.name = std::string(name);
  return wanted;
}

std::vector<LocalAccount> LocalAccounts::issue(SecretSource& secrets) {
  std::vector<LocalAccount> issued = accounts_;
  for (std::size_t i = 0; i < issued.size(); ++i) {
    issued[i].token = secrets.next();
    auto& digests = tokenDigests_[i];
    digests.push_back(secretDigest(issued[i].token));
    if (digests.size() > kTokensKept) digests.pop_front();
  }
  return issued;
}

std::string LocalAccounts::offer(SecretSource& secrets) {
  nlohmann::json list = nlohmann::json::array();
  for (const LocalAccount& account : issue(secrets)) {
    nlohmann::json entry = {
        {"kind", account.provider == LocalAccount::Provider::SocialNetwork ? kSocialKind : kGamesKind},
        {"name", account.firstName},
        {"id", account.sid},
        {"email", account.email},
        {"token", account.token}};
    if (!account.pictureUrl.empty()) entry["picture"] = account.pictureUrl;
    list.push_back(std::move(entry));
  }
  return nlohmann::json{{"accounts", std::move(list)}}.dump();
}

bool LocalAccounts::issuedTo(std::size_t index, std::string_view token) const {
  if (token.empty()) return false;
  const std::string digest = secretDigest(token);
  const auto& digests = tokenDigests_[index];
  return std::any_of(digests.begin(), digests.end(),
                     [&digest](const std::string& kept) { return sameDigest(kept, digest); });
}

const LocalAccount* LocalAccounts::social(std::string_view sid, std::string_view token) const {
  for (std::size_t i = 0; i < accounts_.size(); ++i) {
    const LocalAccount& account = accounts_[i];
    if (account.provider == LocalAccount::Provider::SocialNetwork && account.sid == sid && issuedTo(i, token))
      return &account;
  }
  return nullptr;
}

const LocalAccount* LocalAccounts::gameServices(std::string_view token) const {
  for (std::size_t i = 0; i < accounts_.size(); ++i) {
    if (accounts_[i].provider == LocalAccount::Provider::GameServices && issuedTo(i, token))
      return &accounts_[i];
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
