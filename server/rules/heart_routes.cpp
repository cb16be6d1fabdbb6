#include "server/rules/heart_routes.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "server/rules/request_fields.hpp"
#include "server/rules/routes.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;

constexpr std::int64_t kMsPerSecond = 1000;

json refusal(int code, std::string_view why) {
  return {{"code", code}, {"error", why}};
}

std::int64_t wholeMs(double ms) {
  return std::llround(ms);
}

}  // namespace

HeartRoutes::HeartRoutes(PlayerStore& players, RoundOutlet& outlet, const RoundHall& hall,
                         const platform::Clock& clock)
    : players_(players), outlet_(outlet), hall_(hall), clock_(clock) {}

std::optional<json> HeartRoutes::answer(const Caller& caller, std::string_view route, const json& body) {
  using namespace routes;
  if (route != kSendHeart && route != kGiveVideoReward) return std::nullopt;
  if (!caller.uid || players_.find(*caller.uid) == nullptr) return refusal(kNotEntered, "not entered");
  const std::string& uid = *caller.uid;
  for (const std::string_view key : {"from", "uid"}) {
    const auto named = textField(body, key);
    if (named && *named != uid) return refusal(kNotYours, "a request for another player");
  }
  if (route == kSendHeart) return sendHeart(uid, body);
  return videoReward(uid);
}

int HeartRoutes::giftHeartsLeft(const Player& player, double nowMs) {
  const bool refilled = player.lastGiftMs > 0 && wholeMs(nowMs) >= player.lastGiftMs + kGiftRefillMs;
  return refilled ? Player::kGiftHearts : player.giftHearts;
}

json HeartRoutes::giftHeartRecord(const Player& player, double nowMs) {
  return {{"heart_count", giftHeartsLeft(player, nowMs)},
          {"time", player.lastGiftMs},
          {"reward_given", player.videoRewardMs}};
}

json HeartRoutes::sendHeart(const std::string& from, const json& body) {
  const auto to = body.find("to");
  if (to == body.end() || !to->is_object() || to->empty()) return refusal(kBadRequest, "no receivers in to");
  const double now = clock_.wallMs();
  Player sender = *players_.find(from);
  const int left = giftHeartsLeft(sender, now);

  // Everything is checked before anything moves, so that a refused batch changes nothing.
  std::vector<std::pair<std::string, int>> gifts;
  int total = 0;
  for (const auto& [receiver, count] : to->items()) {
    if (!count.is_number_integer() || count.get<std::int64_t>() < 1) {
      return refusal(kBadRequest, "a count that is not a whole number of hearts");
    }
    if (count.get<std::int64_t>() > left - total)
      return refusal(kNotAllowed, "more hearts than are left to give");
    if (receiver == from) return refusal(kNotAllowed, "hearts for oneself");
    if (players_.find(receiver) == nullptr && hall_.bot(receiver) == nullptr) {
      return refusal(kNoSuchPlayer, "no such player");
    }
    const int hearts = static_cast<int>(count.get<std::int64_t>());
    total += hearts;
    gifts.emplace_back(receiver, hearts);
  }

  sender.giftHearts = left - total;
  sender.lastGiftMs = wholeMs(now);
  sender.heartsSent += total;
  if (sender.giftHearts == 0) sender.hearts += kAllGivenReward;
  json reply = {{"reward", kAllGivenReward},
                {"sec", kGiftRefillMs / kMsPerSecond},
                {"hearts", {{"hearts", sender.hearts}}},
                {"count", sender.giftHearts}};
  players_.put(std::move(sender));

  for (const auto& [uid, hearts] : gifts) {
    const Player* found = players_.find(uid);
    if (found == nullptr) continue;  // a simulated player keeps no hearts
    Player receiver = *found;
    receiver.hearts += hearts;
    receiver.heartsReceived += hearts;
    const json push = {{"sendedHearts", true}, {"hearts", receiver.hearts}};
    players_.put(std::move(receiver));
    for (const SessionId session : outlet_.sessionsOf(uid)) outlet_.push(session, push);
  }
  return reply;
}

json HeartRoutes::videoReward(const std::string& uid) {
  const std::int64_t now = wholeMs(clock_.wallMs());
  Player player = *players_.find(uid);
  if (player.videoRewardMs > 0 && now < player.videoRewardMs + kVideoCooldownMs) {
    return refusal(kNotAllowed, "the next video reward is not due yet");
  }
  player.hearts += kVideoReward;
  player.videoRewardMs = now;
  players_.put(std::move(player));
  return {{"sec", kVideoCooldownMs / kMsPerSecond}};
}

}  // namespace varnolo::server
