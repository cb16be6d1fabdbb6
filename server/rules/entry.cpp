#include "server/rules/entry.hpp"

#include <array>

#include "server/rules/profile.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;

// Heart prices of avatar frames 1 to 8; element 0 is not used.
constexpr std::array<int, 9> kFramePrices = {0, 0, 40, 60, 80, 100, 150, 200, 300};
constexpr int kGiftHeartsPerDay = 5;
constexpr int kCurrentChallenge = 1;
constexpr std::string_view kChallengeText = "Guess 100 words this week to reveal the whole picture!";

const std::string* textMember(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

Entry::Entry(PlayerStore& players, platform::Random& random, SecretSource& secrets, std::string challengeLink)
    : players_(players), random_(random), secrets_(secrets), challengeLink_(std::move(challengeLink)) {}

Entry::Outcome Entry::enter(const json& request) {
  const std::string* uid = textMember(request, "uid");
  const std::string* secid = textMember(request, "secid");
  const Player* known = uid != nullptr ? players_.find(*uid) : nullptr;
  if (known != nullptr && secid != nullptr && sameDigest(known->secretDigest, secretDigest(*secid))) {
    return {{{"uid", known->uid}, {"details", details(*known, true)}}, known->uid};
  }
  const std::string secret = secrets_.next();
  Player player{freshId(), secretDigest(secret)};
  json reply = {{"uid", player.uid}, {"secid", secret}, {"details", details(player, false)}};
  std::string id = player.uid;
  players_.put(std::move(player));
  return {std::move(reply), std::move(id)};
}

json Entry::details(const Player& player, bool exists) const {
  json out = {{"uid", player.uid},
              {"framePrice", kFramePrices},
              {"profile", profileRecord(player)},
              {"gift_heart", {{"heart_count", kGiftHeartsPerDay}, {"time", 0}, {"reward_given", 0}}},
              {"friends", {{"friends", player.friends}, {"pending_friends", player.pendingFriends}}},
              {"progress",
               {{"link", challengeLink_},
                {"currentChallenge", kCurrentChallenge},
                {"max", kChallengeGoal},
                {"present", challengeProgress(player)},
                {"text", kChallengeText}}},
              {"exists", exists}};
  if (player.username) out["username"] = *player.username;
  if (player.loginType) out["type"] = *player.loginType;
  return out;
}

std::string Entry::freshId() {
  for (;;) {
    std::string id(kGuestPrefix);
    for (int i = 0; i < kGuestDigits; ++i) id.push_back(static_cast<char>('0' + random_.between(0, 9)));
    if (players_.find(id) == nullptr) return id;
  }
}

}  // namespace varnolo::server
