/*
 * Parses a JSON reply into a short list of accounts, leaving out what does not fit. The reply as a
 * whole is turned down for its size or its outer shape; past that, each entry is judged by itself
 * and a bad one costs only itself. Accepted accounts keep the order of the reply.
 */
#include "app/offered_accounts.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "game/foundation/json_fields.hpp"
#include "game/network/file_store.hpp"

namespace varnolo::app {
namespace {

using nlohmann::json;
using platform::LocalAccount;

// A text of 1 to `longest` bytes with no control characters, which the picker would show or the server get.
std::optional<std::string> boundedText(const json& entry, const char* key, std::size_t longest) {
  auto value = game::json_fields::text(entry, key);
  if (!value || value->empty() || value->size() > longest) return std::nullopt;
  for (const char c : *value) {
    // Where `char` is signed, the bytes of a non-ASCII letter are negative and would count as
    // below 0x20 without the cast.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
  }
  return value;
}

std::optional<LocalAccount> readEntry(const json& entry) {
  const auto kind = game::json_fields::text(entry, "kind");
  LocalAccount account;
  if (kind == "social") {
    account.provider = LocalAccount::Provider::SocialNetwork;
  } else if (kind == "games") {
    account.provider = LocalAccount::Provider::GameServices;
  } else {
    return std::nullopt;
  }
  auto name = boundedText(entry, "name", OfferedAccounts::kLongestName);
  auto id = boundedText(entry, "id", OfferedAccounts::kLongestText);
  auto token = boundedText(entry, "token", OfferedAccounts::kLongestText);
  if (!name || !id || !token) return std::nullopt;
  // The label is made before the name is moved away on the next line.
  account.label = platform::localAccountLabel(account.provider, *name);
  account.firstName = std::move(*name);
  account.sid = std::move(*id);
  account.token = std::move(*token);
  // Unlike the three texts above, the email is optional: a missing or unfit one becomes empty and
  // the entry stays.
  account.email = boundedText(entry, "email", OfferedAccounts::kLongestText).value_or("");
  // A picture that the game could not fetch is no picture.
  if (auto picture = boundedText(entry, "picture", OfferedAccounts::kLongestLink);
      picture && game::isFetchableLink(*picture)) {
    account.pictureUrl = std::move(*picture);
  }
  return account;
}

}  // namespace

std::optional<std::vector<LocalAccount>> OfferedAccounts::read(std::string_view reply) {
  if (reply.size() > kLongestReply) return std::nullopt;
  // The `false` turns exceptions off, so malformed JSON gives a discarded value, which holds no
  // list.
  const json document = json::parse(reply, nullptr, false);
  const json* list = game::json_fields::member(document, "accounts");
  if (list == nullptr || !list->is_array()) return std::nullopt;
  std::vector<LocalAccount> accounts;
  for (const json& entry : *list) {
    auto account = readEntry(entry);
    if (!account) continue;
    // Counts accepted accounts only, so a malformed entry uses up no place. A sixth of one kind is
    // skipped while the loop goes on for the other kind.
    const auto ofKind = std::count_if(accounts.begin(), accounts.end(), [&account](const LocalAccount& a) {
      return a.provider == account->provider;
    });
    if (static_cast<std::size_t>(ofKind) < kMostOfEachKind) accounts.push_back(std::move(*account));
  }
  return accounts;
}

}  // namespace varnolo::app
