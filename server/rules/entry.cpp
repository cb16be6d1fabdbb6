/*
 * Decides whether a request belongs to a stored player or needs a new guest, and builds the reply
 * for both. A returning player is looked up by id and checked by the digest of the secret;
 * anything else gets a fresh id and secret and is put into the store. Both paths share the same
 * details record and differ in its `exists` flag.
 */
#include "server/rules/entry.hpp"

#include "server/rules/heart_routes.hpp"
#include "server/rules/profile.hpp"
#include "server/rules/shop_routes.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;

// Null stands for a request that isn't an object, a missing key or a value that isn't text. The
// pointer refers into `object`, so it is good only while that lives.
const std::string* textMember(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

Entry::Entry(PlayerStore& players, platform::Random& random, SecretSource& secrets,
             const WeeklyChallenge& challenge, const platform::Clock& clock)
    : players_(players), random_(random), secrets_(secrets), challenge_(challenge), clock_(clock) {}

Entry::Outcome Entry::enter(const json& request) {
  const std::string* uid = textMember(request, "uid");
  const std::string* secid = textMember(request, "secid");
  const Player* known = uid != nullptr ? players_.find(*uid) : nullptr;
  // When the secret doesn't match, the stored player stays as it is and the code falls through to
  // a new guest.
  if (known != nullptr && secid != nullptr && sameDigest(known->secretDigest, secretDigest(*secid))) {
    return {{{"uid", known->uid}, {"details", details(*known, true)}}, known->uid};
  }
  const std::string secret = secrets_.next();
  Player player{freshId(), secretDigest(secret)};
  // The plain secret leaves only in this reply, while the player holds its digest. The reply and
  // the id must be taken before the player is moved into the store.
  json reply = {{"uid", player.uid}, {"secid", secret}, {"details", details(player, false)}};
  std::string id = player.uid;
  players_.put(std::move(player));
  return {std::move(reply), std::move(id)};
}

json Entry::details(const Player& player, bool exists) const {
  json out = {{"uid", player.uid},
              {"framePrice", ShopRoutes::kPrices},
              {"profile", profileRecord(player)},
              {"gift_heart", HeartRoutes::giftHeartRecord(player, clock_.wallMs())},
              {"friends", {{"friends", player.friends}, {"pending_friends", player.pendingFriends}}},
              {"progress", challenge_.record(player)},
              {"exists", exists}};
  // Left out entirely when unset, not sent as null.
  if (player.username) out["username"] = *player.username;
  if (player.loginType) out["type"] = *player.loginType;
  return out;
}

std::string Entry::freshId() {
  // Draws again until the id is free. Digits are added one by one, so leading zeros stay, as in
  // guest004271938. The id is only taken once enter puts the player.
  for (;;) {
    std::string id(kGuestPrefix);
    for (int i = 0; i < kGuestDigits; ++i) id.push_back(static_cast<char>('0' + random_.between(0, 9)));
    if (players_.find(id) == nullptr) return id;
  }
}

}  // namespace varnolo::server
